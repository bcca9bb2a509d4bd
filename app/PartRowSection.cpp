#include "app/PartRowSection.h"

#include "app/SliderUnits.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <stdexcept>

namespace {

constexpr int kPartCount = static_cast<int>(kTeapotPartCount);
constexpr int kClassCount = 3;
constexpr int kModeCount = 3;

constexpr uint16_t rowMask(std::initializer_list<int> rows)
{
    uint16_t mask = 0;
    for (int n : rows) {
        mask = static_cast<uint16_t>(mask | (1u << (n - 1)));
    }
    return mask;
}

constexpr uint16_t kAllRows = 0x3FF;

enum ModeMask : uint8_t { TopDownOnly = 1, CenterOnly = 2, BottomUpOnly = 4, AnyMode = 7 };

struct PartLayout {
    const char* name;
    SliderKind kind;
    int rowCount;
};

constexpr std::array<PartLayout, kPartCount> kParts {{
    {"Body", BodyRow, 10},
    {"Handle", HandleRow, 7},
    {"Spout", SpoutRow, 7},
    {"Lid", LidRow, 7},
}};

// Rows that continuity fixes from their neighbours, by class and mode; the spout follows the
// handle's table. The lid's bottom ring always takes the rim's width, so it never has a slider.
using SkipTable = uint16_t[kClassCount][kModeCount];
constexpr SkipTable kBodySkipped = {
    {0, 0, 0},
    {rowMask({5, 8}), rowMask({3, 8}), rowMask({3, 6})},
    {rowMask({5, 6, 8, 9}), rowMask({2, 3, 8, 9}), rowMask({2, 3, 5, 6})},
};
constexpr SkipTable kTubeSkipped = {
    {0, 0, 0},
    {rowMask({5}), 0, rowMask({3})},
    {rowMask({5, 6}), 0, rowMask({2, 3})},
};
constexpr SkipTable kLidSkipped = {
    {rowMask({7}), rowMask({7}), rowMask({7})},
    {rowMask({5, 7}), rowMask({7}), rowMask({3, 7})},
    {rowMask({5, 6, 7}), rowMask({7}), rowMask({2, 3, 7})},
};
constexpr const SkipTable* kSkippedRows[kPartCount] = {&kBodySkipped, &kTubeSkipped, &kTubeSkipped, &kLidSkipped};

// One end of a slider's range: a fixed width, or a distance below or above the current width.
enum class BoundKind : uint8_t { Fixed, BelowWidth, AboveWidth };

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

struct RangeRule {
    TeapotPart part;
    ContinuityClass continuity;
    uint16_t rows;
    uint8_t modes;
    Bound minimum;
    Bound maximum;
    bool presetWidth; // the section stores `width` into the record before reading it back
    float width;
};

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
constexpr RangeRule preset(TeapotPart part, ContinuityClass continuity, uint16_t rows, float width, Bound minimum,
                           Bound maximum)
{
    return {part, continuity, rows, AnyMode, minimum, maximum, true, width};
}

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
    range(TeapotPart::Spout, ContinuityClass::C0, rowMask({7}), fixed(0.005f), above(0.4f)),
    window(TeapotPart::Spout, ContinuityClass::C0, rowMask({2, 3, 4, 5, 6}), 0.4f),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({1}), below(0.2f), fixed(1.28f)),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({3}), below(0.2f), fixed(1.28f), TopDownOnly),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({4}), below(0.2f), fixed(1.28f), BottomUpOnly),
    range(TeapotPart::Spout, ContinuityClass::C1, rowMask({7}), fixed(0.005f), above(0.4f)),
    window(TeapotPart::Spout, ContinuityClass::C1, kAllRows, 0.4f),
    window(TeapotPart::Spout, ContinuityClass::C2, rowMask({2, 3}), 0.1f, TopDownOnly),
    window(TeapotPart::Spout, ContinuityClass::C2, rowMask({4, 5}), 0.1f, BottomUpOnly),
    range(TeapotPart::Spout, ContinuityClass::C2, rowMask({7}), fixed(0.005f), above(0.4f)),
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

// A window that would reach zero or below stops just above it, so no row collapses to nothing.
constexpr float kSmallestLowerBound = 0.005f;

// Modes other than TopDown and Center behave as BottomUp, as the heading names them.
int modeIndex(int32_t mode)
{
    if (mode == static_cast<int32_t>(ConstructionMode::TopDown)) {
        return 0;
    }
    if (mode == static_cast<int32_t>(ConstructionMode::Center)) {
        return 1;
    }
    return 2;
}

// The handle, spout and lid build their rows from the top in Center as in TopDown: they show
// TopDown's rows, so no slider is offered for a row that continuity derives.
int32_t rowsMode(TeapotPart part, int32_t mode)
{
    const bool twoRingPart = part != TeapotPart::Body;
    return twoRingPart && mode == static_cast<int32_t>(ConstructionMode::Center)
        ? static_cast<int32_t>(ConstructionMode::TopDown)
        : mode;
}

const char* modeName(int32_t mode)
{
    constexpr const char* kNames[kModeCount] = {"TopDown", "Center", "BottomUp"};
    return kNames[modeIndex(mode)];
}

std::string rowStem(TeapotPart part, int n)
{
    if (part == TeapotPart::Body) {
        return n <= 4 ? "Rim Part " + std::to_string(n) : "Body Part " + std::to_string(n - 4);
    }
    return std::string(kParts[static_cast<int>(part)].name) + " Part " + std::to_string(n);
}

float boundValue(Bound bound, float width)
{
    switch (bound.kind) {
    case BoundKind::Fixed:
        return bound.value;
    case BoundKind::BelowWidth: {
        const float lower = width - bound.value;
        return lower > 0.0f ? lower : kSmallestLowerBound;
    }
    case BoundKind::AboveWidth:
        return width + bound.value;
    }
    return bound.value;
}

const RangeRule& rangeRule(TeapotPart part, int32_t continuity, int n, int32_t mode)
{
    const uint8_t modeBit = static_cast<uint8_t>(1u << modeIndex(mode));
    for (const RangeRule& rule : kRangeRules) {
        if (rule.part == part && static_cast<int32_t>(rule.continuity) == continuity &&
            (rule.rows & rowMask({n})) != 0 && (rule.modes & modeBit) != 0) {
            return rule;
        }
    }
    // Every part, class and offered row has a rule; reaching here is a broken table.
    throw std::logic_error("no slider range for row " + std::to_string(n));
}

} // namespace

std::atomic<float>& PartRowSection::rowWidth(TeapotProperties& record, TeapotPart part, int32_t row)
{
    const auto index = static_cast<size_t>(row);
    switch (part) {
    case TeapotPart::Body:
        return record.bodyDeltas.at(index);
    case TeapotPart::Handle:
        return record.handleDeltas.at(index);
    case TeapotPart::Spout:
        return record.spoutDeltas.at(index);
    case TeapotPart::Lid:
        break;
    }
    return record.lidDeltas.at(index);
}

std::optional<PartRowSection> PartRowSection::make(TeapotProperties& record, TeapotPart part, bool storeFixedWidths)
{
    const int p = static_cast<int>(part);
    const int32_t continuity = record.continuityClass[p].load();
    if (continuity < 0 || continuity >= kClassCount) {
        return std::nullopt;
    }

    // A part shows the rows the construction takes from the user, no others.
    const int32_t chosenMode = record.constructionMode[p].load();
    const int32_t mode = rowsMode(part, chosenMode);
    PartRowSection section;
    section.heading = std::string(kParts[p].name) + ": Continuity C" + std::to_string(continuity) +
        " - Method: " + modeName(chosenMode);
    section.spacerBeforeHeading = part == TeapotPart::Body && continuity != 0;

    for (int n = 1; n <= kParts[p].rowCount; ++n) {
        if ((*kSkippedRows[p])[continuity][modeIndex(mode)] & rowMask({n})) {
            continue;
        }
        const RangeRule& rule = rangeRule(part, continuity, n, mode);
        std::atomic<float>& width = rowWidth(record, part, n - 1);
        if (rule.presetWidth && storeFixedWidths) {
            width.store(rule.width);
        }
        const float w = width.load();
        const SliderKind kind = kParts[p].kind;
        section.rows.push_back({rowStem(part, n), kind, n - 1, SliderUnits::position(w, kind),
                                SliderUnits::rangeEnd(boundValue(rule.minimum, w), kind),
                                SliderUnits::rangeEnd(boundValue(rule.maximum, w), kind)});
    }
    return section;
}
