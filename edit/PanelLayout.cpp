/*
 * Works out which sliders and derived rows the panel shows for a design, with their labels,
 * positions and limits, and reads and writes the record's values behind them. Two tables drive it:
 * kSliderFields links a slider kind to its field, and kRangeRules gives a width's limits by part,
 * class, row and mode. A section asks rowSource for each row, then looks up a rule for those that
 * have a slider. Some rules also fix a width; a section can show it, but the record holds it just
 * after applyPresets. Nothing is cached, so a layout describes the design as it was when built.
 */
#include "edit/PanelLayout.h"

#include "edit/SliderUnits.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>

namespace {

// The record's field behind each slider kind, for reading and writing alike: a row kind edits a width
// of its part (rowWidth), a scale its float, an attachment row its integer, kept whole.
struct SliderField {
    // At most one of the two member pointers is set. With both null the kind is a row kind, and
    // the value lies in the part's array of widths.
    SliderKind kind;
    std::atomic<float> TeapotProperties::*scale = nullptr;
    std::atomic<int32_t> TeapotProperties::*attachmentRow = nullptr;
};
constexpr SliderField kSliderFields[] = {
    {BodyRow},
    {HandleRow},
    {SpoutRow},
    {LidRow},
    {HeightScale, &TeapotProperties::heightScale},
    {HandleScale, &TeapotProperties::handleExtraScale},
    {SpoutScale, &TeapotProperties::spoutExtraScale},
    {HandleMoveBase, nullptr, &TeapotProperties::handleMoveBase},
    {HandleMoveTop, nullptr, &TeapotProperties::handleMoveTop},
    {SpoutMove, nullptr, &TeapotProperties::spoutMove},
};

// The row kinds come first, in part order.
SliderKind rowKind(TeapotPart part)
{
    return static_cast<SliderKind>(partIndex(part));
}
// Valid for the four row kinds alone. Callers reach it after finding both member pointers of the
// kind's field null.
TeapotPart partOf(SliderKind rowKind)
{
    return static_cast<TeapotPart>(rowKind);
}

// Matches by kind, not by position, so the table's order is free. A new slider kind needs an entry
// here, or reading and writing it throws.
const SliderField& sliderField(SliderKind kind)
{
    for (const SliderField& field : kSliderFields) {
        if (field.kind == kind) {
            return field;
        }
    }
    throw std::logic_error("no field for slider kind " + std::to_string(kind));
}

// The rows above the part sections. The spout's "Move" row ends where the height allows.
struct FixedRow {
    const char* heading; // shown above the row, or none
    const char* stem;
    SliderKind kind;
    int32_t minimum;
    int32_t maximum;
};
// Marks a maximum that fixedRowsOf must fill in from the design's height. No fixed row may have -1
// as its real maximum.
constexpr int32_t kMaximumFromHeight = -1;
// Limits are integer slider positions. The scales are floats, so their ranges are converted by
// SliderUnits, while the attachment rows are whole numbers already and stand as they are.
const FixedRow kFixedRows[] = {
    {"Teapot Scale:", "Height", HeightScale, SliderUnits::position(kHeightScaleRange.first, HeightScale),
     SliderUnits::position(kHeightScaleRange.last, HeightScale)},
    {"Handle Extra:", "Scale", HandleScale, SliderUnits::position(kHandleExtraScaleRange.first, HandleScale),
     SliderUnits::position(kHandleExtraScaleRange.last, HandleScale)},
    {nullptr, "Move Base", HandleMoveBase, kHandleMoveBaseRange.first, kHandleMoveBaseRange.last},
    {nullptr, "Move Top", HandleMoveTop, kHandleMoveTopRange.first, kHandleMoveTopRange.last},
    {"Spout Extra:", "Scale", SpoutScale, SliderUnits::position(kSpoutExtraScaleRange.first, SpoutScale),
     SliderUnits::position(kSpoutExtraScaleRange.last, SpoutScale)},
    {nullptr, "Move", SpoutMove, kSpoutMoveRange.first, kMaximumFromHeight},
};

// Page Up and Page Down move a slider by a tenth of its range.
constexpr int32_t kPagesPerRange = 10;

// Rows count from 1 here, and row n takes bit n - 1: {1, 2, 6} gives 1 + 2 + 32 = 35. A row must
// lie in 1 to 16 to fit the mask.
constexpr uint16_t rowMask(std::initializer_list<int> rows)
{
    uint16_t mask = 0;
    for (int n : rows) {
        mask = static_cast<uint16_t>(mask | (1u << (n - 1)));
    }
    return mask;
}

// The ten low bits, so rows 1 to 10. A part with more rows would need a wider mask.
constexpr uint16_t kAllRows = 0x3FF;

// Each single bit is 1 shifted by the ConstructionMode's number, as rangeRule computes it, so the
// bits must follow that enum's values. AnyMode is all three together.
enum ModeMask : uint8_t { TopDownOnly = 1, CenterOnly = 2, BottomUpOnly = 4, AnyMode = 7 };

// One end of a slider's range: a fixed width, or a distance below or above the current width.
enum class BoundKind : uint8_t { Fixed, BelowWidth, AboveWidth };

// The value is a width when the kind is Fixed and a distance from the current width otherwise;
// boundValue resolves it.
struct Bound {
    BoundKind kind;
    float value;
};

constexpr Bound fixed(float value)
{
    return {BoundKind::Fixed, value};
}
constexpr Bound below(float distance)
{
    return {BoundKind::BelowWidth, distance};
}
constexpr Bound above(float distance)
{
    return {BoundKind::AboveWidth, distance};
}

// Rows and modes are bit masks, so one rule can serve several of each. The width has a meaning
// just where presetWidth is true.
struct RangeRule {
    TeapotPart part;
    ContinuityClass continuity;
    uint16_t rows;
    uint8_t modes;
    Bound minimum;
    Bound maximum;
    bool presetWidth; // the section fixes the row's width at `width`
    float width;
};

// A range centred on the current width, so it moves along with the width it is computed from: a
// half width of 0.4 around 1.0 gives 0.6 to 1.4.
constexpr RangeRule window(TeapotPart part, ContinuityClass continuity, uint16_t rows, float halfWidth,
                           uint8_t modes = AnyMode)
{
    return {part, continuity, rows, modes, below(halfWidth), above(halfWidth), false, 0.0f};
}
constexpr RangeRule range(TeapotPart part, ContinuityClass continuity, uint16_t rows, Bound minimum, Bound maximum,
                          uint8_t modes = AnyMode)
{
    return {part, continuity, rows, modes, minimum, maximum, false, 0.0f};
}
// The limits are given apart from the fixed width, so the slider can still move away from it. Such
// a rule holds in every mode.
constexpr RangeRule preset(TeapotPart part, ContinuityClass continuity, uint16_t rows, float width, Bound minimum,
                           Bound maximum)
{
    return {part, continuity, rows, AnyMode, minimum, maximum, true, width};
}

// Bits 2 and 4, so a mask of 6. The two Body C1 rules that use it do not match a top-down build,
// where rows 4 and 5 fall through to the general window below them. Narrow rules must therefore
// stand before the kAllRows rule of the same part and class.
constexpr uint8_t kCenterOrBottomUp = CenterOnly | BottomUpOnly;

// The first rule that matches the part, class, row and mode gives the range.
constexpr RangeRule kRangeRules[] = {
    window(TeapotPart::Body, ContinuityClass::C0, kAllRows, 1.0f),
    range(TeapotPart::Body, ContinuityClass::C1, rowMask({4}), fixed(2.24f), above(1.0f), kCenterOrBottomUp),
    range(TeapotPart::Body, ContinuityClass::C1, rowMask({5}), below(1.0f), fixed(4.0f), kCenterOrBottomUp),
    window(TeapotPart::Body, ContinuityClass::C1, kAllRows, 1.0f),
    range(TeapotPart::Body, ContinuityClass::C2, rowMask({1}), below(1.0f), above(0.2f)),
    window(TeapotPart::Body, ContinuityClass::C2, kAllRows, 0.2f),

    window(TeapotPart::Handle, ContinuityClass::C0, rowMask({1}), 0.2f),
    range(TeapotPart::Handle, ContinuityClass::C0, rowMask({4}), fixed(0.07f), above(0.4f)),
    range(TeapotPart::Handle, ContinuityClass::C0, rowMask({7}), below(0.4f), fixed(0.35f)),
    window(TeapotPart::Handle, ContinuityClass::C0, rowMask({2, 3, 5, 6}), 0.4f),
    window(TeapotPart::Handle, ContinuityClass::C1, rowMask({1}), 0.2f),
    range(TeapotPart::Handle, ContinuityClass::C1, rowMask({4}), fixed(0.15f), above(0.4f)),
    range(TeapotPart::Handle, ContinuityClass::C1, rowMask({7}), below(0.4f), fixed(0.35f)),
    window(TeapotPart::Handle, ContinuityClass::C1, rowMask({2, 3, 5, 6}), 0.4f),
    window(TeapotPart::Handle, ContinuityClass::C2, rowMask({1}), 0.2f),
    window(TeapotPart::Handle, ContinuityClass::C2, rowMask({2, 6}), 0.4f),
    range(TeapotPart::Handle, ContinuityClass::C2, rowMask({3}), fixed(0.2f), fixed(0.42f)),
    preset(TeapotPart::Handle, ContinuityClass::C2, rowMask({4}), 0.38f, fixed(0.35f), fixed(0.45f)),
    range(TeapotPart::Handle, ContinuityClass::C2, rowMask({5}), fixed(0.2f), fixed(0.5f)),
    range(TeapotPart::Handle, ContinuityClass::C2, rowMask({7}), below(0.4f), fixed(0.4f)),

    range(TeapotPart::Spout, ContinuityClass::C0, rowMask({1}), below(0.2f), fixed(1.28f)),
    range(TeapotPart::Spout, ContinuityClass::C0, rowMask({7}), fixed(PanelLayout::kSmallestWidth), above(0.4f)),
    window(TeapotPart::Spout, ContinuityClass::C0, rowMask({2, 3, 4, 5, 6}), 0.4f),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({1}), below(0.2f), fixed(1.28f)),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({3}), below(0.2f), fixed(1.28f), TopDownOnly),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({4}), below(0.2f), fixed(1.28f), BottomUpOnly),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({7}), fixed(PanelLayout::kSmallestWidth), above(0.4f)),
    window(TeapotPart::Spout, ContinuityClass::C1, kAllRows, 0.4f),
    window(TeapotPart::Spout, ContinuityClass::C2, rowMask({2, 3}), 0.1f, TopDownOnly),
    window(TeapotPart::Spout, ContinuityClass::C2, rowMask({4, 5}), 0.1f, BottomUpOnly),
    range(TeapotPart::Spout, ContinuityClass::C2, rowMask({7}), fixed(PanelLayout::kSmallestWidth), above(0.4f)),
    range(TeapotPart::Spout, ContinuityClass::C2, rowMask({1}), below(0.2f), fixed(1.28f)),
    window(TeapotPart::Spout, ContinuityClass::C2, kAllRows, 0.2f),

    window(TeapotPart::Lid, ContinuityClass::C0, rowMask({1, 2}), 0.4f),
    window(TeapotPart::Lid, ContinuityClass::C0, rowMask({3, 5}), 1.0f),
    window(TeapotPart::Lid, ContinuityClass::C0, rowMask({4, 6}), 0.2f),
    window(TeapotPart::Lid, ContinuityClass::C1, rowMask({1, 2, 6}), 0.4f),
    window(TeapotPart::Lid, ContinuityClass::C1, rowMask({3}), 1.0f),
    range(TeapotPart::Lid, ContinuityClass::C1, rowMask({4}), fixed(0.3f), above(0.2f), BottomUpOnly),
    window(TeapotPart::Lid, ContinuityClass::C1, rowMask({4}), 0.2f),
    range(TeapotPart::Lid, ContinuityClass::C1, rowMask({5}), below(0.4f), fixed(1.1f)),
    window(TeapotPart::Lid, ContinuityClass::C2, rowMask({1, 2, 6}), 0.4f),
    range(TeapotPart::Lid, ContinuityClass::C2, rowMask({3}), below(1.0f), fixed(0.3f)),
    range(TeapotPart::Lid, ContinuityClass::C2, rowMask({4}), fixed(0.3f), above(0.2f), BottomUpOnly),
    window(TeapotPart::Lid, ContinuityClass::C2, rowMask({4}), 0.2f),
    preset(TeapotPart::Lid, ContinuityClass::C2, rowMask({5}), 0.6f, below(0.4f), fixed(0.75f)),
};

// Modes other than TopDown and Center behave as BottomUp, as the heading names them.
ConstructionMode shownMode(int32_t mode)
{
    // The stored mode is a plain integer and may hold any number. Mapping it here keeps the later
    // enum uses, such as the shift in rangeRule, within the known modes.
    if (mode == static_cast<int32_t>(ConstructionMode::TopDown) || mode == static_cast<int32_t>(ConstructionMode::Center)) {
        return static_cast<ConstructionMode>(mode);
    }
    return ConstructionMode::BottomUp;
}

// n counts from 1. The body's numbering starts again after its four rim rows, so row 4 is "Rim
// Part 4" and row 5 is "Body Part 1".
std::string rowStem(TeapotPart part, int n)
{
    if (part == TeapotPart::Body) {
        constexpr int kRimRows = 4;
        return n <= kRimRows ? "Rim Part " + std::to_string(n) : "Body Part " + std::to_string(n - kRimRows);
    }
    return std::string(partName(part)) + " Part " + std::to_string(n);
}

float boundValue(Bound bound, float width)
{
    switch (bound.kind) {
    case BoundKind::Fixed:
        return bound.value;
    case BoundKind::BelowWidth: {
        const float lower = width - bound.value;
        // A distance as large as the width would put the end at or below zero: 0.3 less 0.4 is
        // -0.1, so the smallest width is used instead.
        return lower > 0.0f ? lower : PanelLayout::kSmallestWidth;
    }
    case BoundKind::AboveWidth:
        return width + bound.value;
    }
    return bound.value;
}

// n counts from 1, and the order of the table decides between overlapping rules. Spout C1 row 3
// built top-down takes its own rule, ending at 1.28; in the other modes that rule is passed over
// and the 0.4 window applies. The mode is the one the part is built as, which callers get from
// builtAs.
const RangeRule& rangeRule(TeapotPart part, ContinuityClass continuity, int n, ConstructionMode mode)
{
    const uint8_t modeBit = static_cast<uint8_t>(1u << static_cast<int>(mode));
    for (const RangeRule& rule : kRangeRules) {
        if (rule.part == part && rule.continuity == continuity && (rule.rows & rowMask({n})) != 0 &&
            (rule.modes & modeBit) != 0) {
            return rule;
        }
    }
    // Every part, class and offered row has a rule; reaching here is a broken table.
    throw std::logic_error("no slider range for row " + std::to_string(n));
}

int32_t pageSize(int32_t minimum, int32_t maximum)
{
    const int32_t page = (maximum - minimum) / kPagesPerRange;
    // Integer division gives 0 for a range shorter than ten, and Page Up and Page Down would then
    // do nothing. A range of 0 to 7 moves by 1, one of 0 to 100 by 10.
    return page > 0 ? page : 1;
}

PanelLayout::Row sliderRow(std::string heading, std::string stem, SliderKind kind, int32_t row, int32_t position,
                           int32_t minimum, int32_t maximum)
{
    return {std::move(heading), std::move(stem), kind, row, position, minimum, maximum, pageSize(minimum, maximum)};
}

std::vector<PanelLayout::Row> fixedRowsOf(const TeapotProperties& design)
{
    std::vector<PanelLayout::Row> rows;
    for (const FixedRow& fixedRow : kFixedRows) {
        // The spout's limit is looked up on each call, so the layout must be built again after the
        // height crosses its full scale for the slider's end to follow.
        const int32_t maximum =
            fixedRow.maximum != kMaximumFromHeight ? fixedRow.maximum : PanelLayout::spoutMoveMaximum(design);
        rows.push_back(sliderRow(fixedRow.heading != nullptr ? fixedRow.heading : "", fixedRow.stem, fixedRow.kind, 0,
                                 SliderUnits::position(PanelLayout::value(design, fixedRow.kind, 0), fixedRow.kind),
                                 fixedRow.minimum, maximum));
    }
    return rows;
}

} // namespace

// Turns a slider position back into the record's units, the reverse of the conversion made when
// the row was built.
float PanelLayout::Row::value(int32_t at) const
{
    return SliderUnits::value(at, kind);
}

std::string PanelLayout::DerivedRow::reason() const
{
    switch (source) {
    case RowSource::C1Continuity:
        return "set by C1 continuity";
    case RowSource::C2Continuity:
        return "set by C2 continuity";
    case RowSource::SpoutTip:
        return "set by the C2 tip of the spout";
    case RowSource::RimWidth:
        return "set by the rim's width";
    case RowSource::NotBuilt:
        return "not built in this mode";
    case RowSource::Delta:
        break;
    }
    return "set by its slider";
}

// Every row of the part ends up in exactly one list: derivedRows when something else sets its
// width or it is not built, rows when it has a slider. With withPresets, a row whose width the
// section fixes shows that width in place of the stored one; the design itself is not changed.
std::optional<PanelLayout::Section> PanelLayout::section(const TeapotProperties& design, TeapotPart part,
                                                          bool withPresets)
{
    const int32_t continuityValue = design.continuityClass[partIndex(part)].load();
    // The class comes from a plain integer. Outside the known classes there is no rule to find, so
    // the part gets no section instead of an exception from rangeRule.
    if (continuityValue < 0 || continuityValue >= static_cast<int32_t>(kContinuityClassCount)) {
        return std::nullopt;
    }
    const auto continuity = static_cast<ContinuityClass>(continuityValue);
    const ConstructionMode mode = shownMode(design.constructionMode[partIndex(part)].load());
    const SliderKind kind = rowKind(part);

    Section section;
    section.part = part;
    section.heading = std::string(partName(part)) + ": Continuity C" + std::to_string(continuityValue) +
        " - Method: " + modeName(mode);
    section.spacerBeforeHeading = part == TeapotPart::Body && continuity != ContinuityClass::C0;
    // n is the number used in labels and rules, while rowSource and the stored widths count from
    // 0, hence each n - 1.
    for (int n = 1; n <= static_cast<int>(rowCount(part)); ++n) {
        const RowSource source = rowSource(part, continuity, mode, n - 1);
        if (source != RowSource::Delta) {
            section.derivedRows.push_back({rowStem(part, n), n - 1, source});
            continue;
        }
        // The heading names the shown mode, but the range follows the mode the part is built as.
        const RangeRule& rule = rangeRule(part, continuity, n, builtAs(part, mode));
        // The limits are taken from the width being shown, not from the stored one. With presets,
        // Lid C2 row 5 shows 0.6 and runs from 0.6 - 0.4 = 0.2 to 0.75, whatever the record holds.
        const float w = rule.presetWidth && withPresets ? rule.width : rowWidth(design, part, n - 1);
        section.rows.push_back(sliderRow("", rowStem(part, n), kind, n - 1, SliderUnits::position(w, kind),
                                         SliderUnits::rangeEnd(boundValue(rule.minimum, w), kind),
                                         SliderUnits::rangeEnd(boundValue(rule.maximum, w), kind)));
    }
    return section;
}

// Goes through the section's slider rows, so a fixed width is reported just when its row is
// offered; a row derived in the current mode gives none. Row indexes in the result count from 0.
std::vector<PanelLayout::Preset> PanelLayout::presets(const TeapotProperties& design)
{
    std::vector<Preset> found;
    for (TeapotPart part : kTeapotParts) {
        const std::optional<Section> shown = section(design, part);
        if (!shown) {
            continue;
        }
        // This cast relies on the check in section, which returned nothing for a class out of
        // range.
        const auto continuity = static_cast<ContinuityClass>(design.continuityClass[partIndex(part)].load());
        const ConstructionMode mode = shownMode(design.constructionMode[partIndex(part)].load());
        for (const Row& row : shown->rows) {
            const RangeRule& rule = rangeRule(part, continuity, row.row + 1, builtAs(part, mode));
            if (rule.presetWidth) {
                found.push_back({part, row.row, rule.width});
            }
        }
    }
    return found;
}

// Writes the fixed widths into the record, so that what is built agrees with what the sliders
// show. Handle C2 gets 0.38 at index 3 and Lid C2 gets 0.6 at index 4, where those rows are
// offered. Widths set earlier in these rows are overwritten, so call it for a new design and not
// after each edit.
void PanelLayout::applyPresets(TeapotProperties& design)
{
    for (const Preset& preset : presets(design)) {
        rowWidth(design, preset.part, preset.row).store(preset.width);
    }
}

PanelLayout PanelLayout::of(const TeapotProperties& design)
{
    PanelLayout layout;
    layout.fixedRows = fixedRowsOf(design);
    for (TeapotPart part : kTeapotParts) {
        // A part without a section is left out, so the index in sections need not equal the part's
        // index; find and findDerived search instead.
        if (std::optional<Section> shown = section(design, part)) {
            layout.sections.push_back(std::move(*shown));
        }
    }
    return layout;
}

// Rows count from 0. A row past the end throws std::out_of_range, and so does a negative one,
// which becomes a huge index in the cast. The lid is handled after the switch, so every path
// returns a reference.
std::atomic<float>& PanelLayout::rowWidth(TeapotProperties& design, TeapotPart part, int32_t row)
{
    const auto index = static_cast<std::size_t>(row);
    switch (part) {
    case TeapotPart::Body:
        return design.bodyDeltas.at(index);
    case TeapotPart::Handle:
        return design.handleDeltas.at(index);
    case TeapotPart::Spout:
        return design.spoutDeltas.at(index);
    case TeapotPart::Lid:
        break;
    }
    return design.lidDeltas.at(index);
}

float PanelLayout::rowWidth(const TeapotProperties& design, TeapotPart part, int32_t row)
{
    // Casting const away lets both overloads share one switch. The reference is just loaded from,
    // so the design stays unchanged.
    return rowWidth(const_cast<TeapotProperties&>(design), part, row).load();
}

// The row matters for the row kinds alone; scales and attachment rows ignore it. Attachment rows
// are widened to float so that all sliders share one type.
float PanelLayout::value(const TeapotProperties& design, SliderKind kind, int32_t row)
{
    const SliderField& field = sliderField(kind);
    if (field.scale != nullptr) {
        return (design.*field.scale).load();
    }
    if (field.attachmentRow != nullptr) {
        return static_cast<float>((design.*field.attachmentRow).load());
    }
    return rowWidth(design, partOf(kind), row);
}

// Takes the same three paths as value. Attachment rows go to the nearest whole row, halves away
// from zero, so 2.5 is stored as 3. The value is not held to the slider's limits here; that is up
// to the caller.
void PanelLayout::setValue(TeapotProperties& design, SliderKind kind, int32_t row, float value)
{
    const SliderField& field = sliderField(kind);
    if (field.scale != nullptr) {
        (design.*field.scale).store(value);
    } else if (field.attachmentRow != nullptr) {
        (design.*field.attachmentRow).store(static_cast<int32_t>(std::lround(value)));
    } else {
        rowWidth(design, partOf(kind), row).store(value);
    }
}

std::string PanelLayout::labelText(const std::string& stem, float shown)
{
    char value[64];
    // %f prints six decimals, so 1.5 under "Height" reads "Height: 1.500000". The largest float
    // needs 39 digits before the point, which fits in 64 characters with sign, decimals and
    // terminator.
    std::snprintf(value, sizeof value, "%f", static_cast<double>(shown));
    return stem + ": " + value;
}

bool PanelLayout::spoutRowsShortened(const TeapotProperties& design)
{
    // Strictly less, so a height exactly at full scale keeps all the spout's rows.
    return design.heightScale.load() < kFullHeightScale;
}

// Both the "Move" slider's end and the editor's clamp come from here, so the stored row and the
// slider agree.
int32_t PanelLayout::spoutMoveMaximum(const TeapotProperties& design)
{
    return spoutRowsShortened(design) ? kShortSpoutMoveRange.last : kSpoutMoveRange.last;
}

// Fixed rows match by kind and ignore the row argument, as each kind occurs once among them. Null
// means that no slider is shown, for instance because the row is derived. The pointer refers into
// this layout and must not be used after the layout is gone or changed.
const PanelLayout::Row* PanelLayout::find(SliderKind kind, int32_t row) const
{
    for (const Row& fixedRow : fixedRows) {
        if (fixedRow.kind == kind) {
            return &fixedRow;
        }
    }
    for (const Section& shown : sections) {
        for (const Row& sectionRow : shown.rows) {
            if (sectionRow.kind == kind && sectionRow.row == row) {
                return &sectionRow;
            }
        }
    }
    return nullptr;
}

// The counterpart of find for rows without a slider; row counts from 0. For a row of a part that
// has a section, one of the two finds it. Null also covers a part with no section, and the
// pointer's lifetime is the layout's.
const PanelLayout::DerivedRow* PanelLayout::findDerived(TeapotPart part, int32_t row) const
{
    for (const Section& shown : sections) {
        if (shown.part != part) {
            continue;
        }
        for (const DerivedRow& derived : shown.derivedRows) {
            if (derived.row == row) {
                return &derived;
            }
        }
    }
    return nullptr;
}
