#include "model/ConstructionSequence.h"

#include <array>
#include <iterator>

namespace {

// Body rings A (rim), B (upper body), C (lower body).
constexpr int kBodyRingA = 0;
constexpr int kBodyRingB = 4;
constexpr int kBodyRingC = 8;

constexpr std::array<RowStep, 10> kBodyTopDownSteps{{
    {RowRule::Size, 0, kBodyRingA, 0, RowDirection::Down},
    {RowRule::Size, 1, kBodyRingA, 1, RowDirection::Down},
    {RowRule::Size, 2, kBodyRingA, 2, RowDirection::Down},
    {RowRule::Size, 3, kBodyRingB, 0, RowDirection::Down},
    {RowRule::ReflectUnlessC0, 4, kBodyRingB, 1, RowDirection::Down},
    {RowRule::ExtrapolateIfC2, 5, kBodyRingB, 2, RowDirection::Down},
    {RowRule::Size, 6, kBodyRingC, 0, RowDirection::Down},
    {RowRule::ReflectUnlessC0, 7, kBodyRingC, 1, RowDirection::Down},
    {RowRule::ExtrapolateIfC2, 8, kBodyRingC, 2, RowDirection::Down},
    {RowRule::Size, 9, kBodyRingC, 3, RowDirection::Down},
}};

// From the upper body's top row outwards: down to the bottom, then up to the rim.
constexpr std::array<RowStep, 10> kBodyCenterSteps{{
    {RowRule::Size, 3, kBodyRingB, 0, RowDirection::Down},
    {RowRule::Size, 4, kBodyRingB, 1, RowDirection::Down},
    {RowRule::Size, 5, kBodyRingB, 2, RowDirection::Down},
    {RowRule::Size, 6, kBodyRingC, 0, RowDirection::Down},
    {RowRule::ReflectUnlessC0, 7, kBodyRingC, 1, RowDirection::Down},
    {RowRule::ExtrapolateIfC2, 8, kBodyRingC, 2, RowDirection::Down},
    {RowRule::Size, 9, kBodyRingC, 3, RowDirection::Down},
    {RowRule::ReflectUnlessC0, 2, kBodyRingA, 2, RowDirection::Up},
    {RowRule::ExtrapolateIfC2, 1, kBodyRingA, 1, RowDirection::Up},
    {RowRule::Size, 0, kBodyRingA, 0, RowDirection::Up},
}};

constexpr std::array<RowStep, 10> kBodyBottomUpSteps{{
    {RowRule::Size, 9, kBodyRingC, 3, RowDirection::Up},
    {RowRule::Size, 8, kBodyRingC, 2, RowDirection::Up},
    {RowRule::Size, 7, kBodyRingC, 1, RowDirection::Up},
    {RowRule::Size, 6, kBodyRingB, 3, RowDirection::Up},
    {RowRule::ReflectUnlessC0, 5, kBodyRingB, 2, RowDirection::Up},
    {RowRule::ExtrapolateIfC2, 4, kBodyRingB, 1, RowDirection::Up},
    {RowRule::Size, 3, kBodyRingA, 3, RowDirection::Up},
    {RowRule::ReflectUnlessC0, 2, kBodyRingA, 2, RowDirection::Up},
    {RowRule::ExtrapolateIfC2, 1, kBodyRingA, 1, RowDirection::Up},
    {RowRule::Size, 0, kBodyRingA, 0, RowDirection::Up},
}};

// The seven steps of a two-ring part (rings a above b) built from the top: the top ring's rows,
// the shared row, then the lower ring's rows with the rules next to the shared row.
constexpr std::array<RowStep, 7> twoRingDownSteps(int a, int b, RowRule lastRule = RowRule::Size)
{
    return {{{RowRule::Size, 0, a, 0, RowDirection::Down},
             {RowRule::Size, 1, a, 1, RowDirection::Down},
             {RowRule::Size, 2, a, 2, RowDirection::Down},
             {RowRule::Size, 3, b, 0, RowDirection::Down},
             {RowRule::ReflectUnlessC0, 4, b, 1, RowDirection::Down},
             {RowRule::ExtrapolateIfC2, 5, b, 2, RowDirection::Down},
             {lastRule, 6, b, 3, RowDirection::Down}}};
}

// The same part built from the bottom; the shared row is addressed as row 3 of the upper ring.
constexpr std::array<RowStep, 7> twoRingUpSteps(int a, int b)
{
    return {{{RowRule::Size, 6, b, 3, RowDirection::Up},
             {RowRule::Size, 5, b, 2, RowDirection::Up},
             {RowRule::Size, 4, b, 1, RowDirection::Up},
             {RowRule::Size, 3, a, 3, RowDirection::Up},
             {RowRule::ReflectUnlessC0, 2, a, 2, RowDirection::Up},
             {RowRule::ExtrapolateIfC2, 1, a, 1, RowDirection::Up},
             {RowRule::Size, 0, a, 0, RowDirection::Up}}};
}

// Handle: upper end above lower end. Spout: the end on the body above the tip, which C2 derives.
// Lid: the knob above the lower lid.
constexpr std::array<RowStep, 7> kHandleDownSteps = twoRingDownSteps(12, 14);
constexpr std::array<RowStep, 7> kHandleUpSteps = twoRingUpSteps(12, 14);
constexpr std::array<RowStep, 7> kSpoutDownSteps = twoRingDownSteps(16, 18, RowRule::TipIfC2);
constexpr std::array<RowStep, 7> kSpoutUpSteps = twoRingUpSteps(16, 18);
constexpr std::array<RowStep, 7> kLidDownSteps = twoRingDownSteps(20, 24);
constexpr std::array<RowStep, 7> kLidUpSteps = twoRingUpSteps(20, 24);

template <std::size_t N>
RowSequence sequenceOf(const std::array<RowStep, N>& steps)
{
    return {steps.data(), steps.size()};
}

// A two-ring part built as TopDown takes its downward sequence, as BottomUp its upward one.
template <std::size_t N>
RowSequence twoRingSequence(ConstructionMode built, const std::array<RowStep, N>& down, const std::array<RowStep, N>& up)
{
    if (built == ConstructionMode::TopDown) {
        return sequenceOf(down);
    }
    if (built == ConstructionMode::BottomUp) {
        return sequenceOf(up);
    }
    return {};
}

RowSource sourceOf(RowRule rule, ContinuityClass continuityClass)
{
    switch (rule) {
    case RowRule::Size:
        break;
    case RowRule::ReflectUnlessC0:
        return continuityClass == ContinuityClass::C0 ? RowSource::Delta : RowSource::C1Continuity;
    case RowRule::ExtrapolateIfC2:
        return continuityClass == ContinuityClass::C2 ? RowSource::C2Continuity : RowSource::Delta;
    case RowRule::TipIfC2:
        return continuityClass == ContinuityClass::C2 ? RowSource::SpoutTip : RowSource::Delta;
    }
    return RowSource::Delta;
}

} // namespace

RowSequence constructionSequence(TeapotPart part, ConstructionMode mode)
{
    const ConstructionMode built = builtAs(part, mode);
    switch (part) {
    case TeapotPart::Body:
        switch (built) {
        case ConstructionMode::TopDown:
            return sequenceOf(kBodyTopDownSteps);
        case ConstructionMode::Center:
            return sequenceOf(kBodyCenterSteps);
        case ConstructionMode::BottomUp:
            return sequenceOf(kBodyBottomUpSteps);
        }
        return {};
    case TeapotPart::Handle:
        return twoRingSequence(built, kHandleDownSteps, kHandleUpSteps);
    case TeapotPart::Spout:
        return twoRingSequence(built, kSpoutDownSteps, kSpoutUpSteps);
    case TeapotPart::Lid:
        break;
    }
    return twoRingSequence(built, kLidDownSteps, kLidUpSteps);
}

ConstructionMode builtAs(TeapotPart part, ConstructionMode mode)
{
    return part != TeapotPart::Body && mode == ConstructionMode::Center ? ConstructionMode::TopDown : mode;
}

bool spoutTipCorrected(ContinuityClass continuityClass, ConstructionMode mode)
{
    return mode == ConstructionMode::TopDown && continuityClass == ContinuityClass::C2;
}

RowSource rowSource(TeapotPart part, ContinuityClass continuityClass, ConstructionMode mode, int row)
{
    // The generation gives the lid's lowest ring the rim's width before the lid is built.
    if (part == TeapotPart::Lid && row == static_cast<int>(kPartRowCount) - 1) {
        return RowSource::RimWidth;
    }
    for (const RowStep& step : constructionSequence(part, mode)) {
        if (step.delta == row) {
            return sourceOf(step.rule, continuityClass);
        }
    }
    return RowSource::NotBuilt;
}
