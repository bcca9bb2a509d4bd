#pragma once

#include "edit/SliderKind.h"
#include "model/TeapotProperties.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The heading and row sliders that one part contributes to the control panel, as the panel's
// layout gives them: its class and mode decide which rows the user sets freely (the others follow
// from continuity), and each slider's range is tied to the row's current width.
class PartRowSection {
public:
    // One slider row, in slider units (millionths of the model unit).
    struct Row {
        std::string stem;
        SliderKind kind;
        int32_t row; // index into the part's width array
        int32_t position;
        int32_t minimum;
        int32_t maximum;
    };

    // Reads the part's class, mode and widths from the record. A C2 handle and a C2 lid with a
    // slider on row 5 first store their fixed width into the record, as the construction expects,
    // unless the record's widths are to be kept as they are (an opened or restored design).
    // A class outside C0..C2 gives no section.
    static std::optional<PartRowSection> make(TeapotProperties& record, TeapotPart part,
                                              bool storeFixedWidths = true);

    // The stored width of row index `row` of the part; throws std::out_of_range past its last row.
    static std::atomic<float>& rowWidth(TeapotProperties& record, TeapotPart part, int32_t row);

    std::string heading;
    bool spacerBeforeHeading = false; // the C1 and C2 body sections stand a little apart
    std::vector<Row> rows;
};
