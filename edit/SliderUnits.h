#pragma once

#include "edit/SliderKind.h"

#include <cstdint>

// Converts between a slider's integer position and the record's value: widths in millionths,
// scales in tenths, attachment rows as they are. A position read into a value and back gives
// the same position, so a panel rebuilt from the record puts every slider where it was.
class SliderUnits {
public:
    static constexpr int32_t kPerWidth = 1000000;
    static constexpr int32_t kPerScale = 10;
    static constexpr int32_t kPerRow = 1;

    static int32_t perValue(SliderKind kind);
    static float value(int32_t position, SliderKind kind);
    // The nearest position: the value of a position is a float near position / units, on
    // either side of it.
    static int32_t position(float value, SliderKind kind);
    // An end of a slider's range, truncated in single precision as the ranges always were.
    static int32_t rangeEnd(float value, SliderKind kind);
};
