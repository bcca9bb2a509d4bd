#pragma once

#include "edit/SliderKind.h"
#include "model/ConstructionSequence.h"
#include "model/TeapotProperties.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The control panel of a design, as plain values: which rows have a slider, with its label stem,
// position, range and page size, and which rows continuity (or the rim) sets instead, and why.
// A pure function of the design: building it never writes the record. The rows continuity sets
// come from the construction's own sequences, so the panel and the model cannot disagree.
class PanelLayout {
public:
    // One slider, in slider units (SliderUnits): millionths of a width, tenths of a scale, rows.
    struct Row {
        std::string heading; // a heading shown above the row, or empty
        std::string stem;    // the label before ": value"
        SliderKind kind;
        int32_t row; // index into the part's widths for the row kinds; 0 otherwise
        int32_t position;
        int32_t minimum;
        int32_t maximum;
        int32_t pageSize; // what Page Up or Page Down moves the slider by

        // The value a position of this slider stands for, in the record's units.
        float value(int32_t at) const;
    };

    // A row of a part that has no slider: the stem its slider would have, and what sets its width.
    struct DerivedRow {
        std::string stem;
        int32_t row;
        RowSource source;

        // "set by C1 continuity", "set by the rim's width", ...
        std::string reason() const;
    };

    struct Section {
        TeapotPart part;
        std::string heading;
        bool spacerBeforeHeading = false; // the C1 and C2 body sections stand a little apart
        std::vector<Row> rows;
        std::vector<DerivedRow> derivedRows;
    };

    // A width a section fixes whatever the design held: the editor stores it with the edit that
    // chose the section's class and mode.
    struct Preset {
        TeapotPart part;
        int32_t row;
        float width;
    };

    static PanelLayout of(const TeapotProperties& design);
    // The section of one part; none for a class outside C0..C2. With `withPresets`, the preset
    // widths of the section are shown instead of the design's.
    static std::optional<Section> section(const TeapotProperties& design, TeapotPart part, bool withPresets = false);
    // The presets of the design's sections, in part order.
    static std::vector<Preset> presets(const TeapotProperties& design);
    // Stores the presets of the design's sections into it.
    static void applyPresets(TeapotProperties& design);

    // The narrowest a row slider reaches: a window that would reach zero or below stops here, so no
    // row collapses to nothing, and the spout's tip may narrow down to it.
    static constexpr float kSmallestWidth = 0.005f;

    // The value a slider of this kind and row edits, in the record's units.
    static float value(const TeapotProperties& design, SliderKind kind, int32_t row);
    // Stores that value; attachment rows are rounded to whole rows.
    static void setValue(TeapotProperties& design, SliderKind kind, int32_t row, float value);
    // The stored width of row index `row` of the part; throws std::out_of_range past its last row.
    static std::atomic<float>& rowWidth(TeapotProperties& design, TeapotPart part, int32_t row);
    static float rowWidth(const TeapotProperties& design, TeapotPart part, int32_t row);
    // "stem: value" as the labels show it, six decimals.
    static std::string labelText(const std::string& stem, float shown);
    // A body lower than its full height offers the spout only its upper rows (kShortSpoutMoveRange).
    static bool spoutRowsShortened(const TeapotProperties& design);
    // The spout's "Move" row ends where the body's height lets the spout attach.
    static int32_t spoutMoveMaximum(const TeapotProperties& design);

    // The row of the slider of this kind and row, or null.
    const Row* find(SliderKind kind, int32_t row) const;
    // The derived row of the part, or null.
    const DerivedRow* findDerived(TeapotPart part, int32_t row) const;

    std::vector<Row> fixedRows; // height, handle and spout extras, above the sections
    std::vector<Section> sections;
};
