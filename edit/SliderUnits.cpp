#include "edit/SliderUnits.h"

#include <cmath>

namespace {

// By SliderKind: the part rows, then the three scales, then the three attachment rows.
constexpr int32_t kUnits[] = {
    SliderUnits::kPerWidth, SliderUnits::kPerWidth, SliderUnits::kPerWidth, SliderUnits::kPerWidth,
    SliderUnits::kPerScale, SliderUnits::kPerScale, SliderUnits::kPerScale,
    SliderUnits::kPerRow,   SliderUnits::kPerRow,   SliderUnits::kPerRow,
};

} // namespace

int32_t SliderUnits::perValue(SliderKind kind)
{
    return kUnits[kind];
}

float SliderUnits::value(int32_t position, SliderKind kind)
{
    return static_cast<float>(position) / static_cast<float>(perValue(kind));
}

int32_t SliderUnits::position(float value, SliderKind kind)
{
    // In double, so the product itself adds no rounding of its own.
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * perValue(kind)));
}

int32_t SliderUnits::rangeEnd(float value, SliderKind kind)
{
    return static_cast<int32_t>(value * static_cast<float>(perValue(kind)));
}
