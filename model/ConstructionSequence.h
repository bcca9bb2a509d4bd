#pragma once

#include <cstddef>

#include "model/TeapotProperties.h"

// Which side of a shared row the continuity rules write: downward (TopDown, Center) fills the
// lower ring's rows 1 and 2, upward (BottomUp) the upper ring's rows 2 and 1.
enum class RowDirection { Down, Up };

// What a step of a construction sequence does with its row.
enum class RowRule {
    Size,            // always sized from its delta
    ReflectUnlessC0, // C0: sized; otherwise the C1 rule across the shared row
    ExtrapolateIfC2, // C2: the C2 rule across the shared row; otherwise sized
    TipIfC2,         // C2: the spout's tip rule; otherwise sized
};

// One step: the row (first patch of its ring and row index, as printed) and the delta that
// sizes it. A rule step names the row it writes; its rings follow from the direction.
struct RowStep {
    RowRule rule;
    int delta;
    int patch;
    int row;
    RowDirection direction;
};

// The steps that build one part in one mode, in order; none for a mode the part has no sequence for.
struct RowSequence {
    const RowStep* first = nullptr;
    std::size_t count = 0;

    const RowStep* begin() const { return first; }
    const RowStep* end() const { return first + count; }
};

RowSequence constructionSequence(TeapotPart part, ConstructionMode mode);

// The mode whose sequence builds the part: the handle, spout and lid build their rows from the top
// in Center as in TopDown; only the body has a Center sequence of its own. The one exception is
// beside it: a Center spout does not take the spout's C2 correction.
ConstructionMode builtAs(TeapotPart part, ConstructionMode mode);
// Whether the spout takes its C2 correction (its tip corner moved off the corner next to it, its
// narrow row widened, its shift and height reduced): in TopDown only.
bool spoutTipCorrected(ContinuityClass continuityClass, ConstructionMode mode);

// Where a row of a part takes its width from in one class and mode: its own delta, or a rule of
// the construction that leaves the delta unread.
enum class RowSource {
    Delta,
    C1Continuity, // mirrored across the shared row
    C2Continuity, // extrapolated across the shared row
    SpoutTip,     // the spout's tip, pulled off the row before it
    RimWidth,     // the lid's lowest ring: the rim's top width
    NotBuilt,     // a mode value with no sequence
};

// The one answer the construction and the panel share: `row` indexes the part's deltas.
RowSource rowSource(TeapotPart part, ContinuityClass continuityClass, ConstructionMode mode, int row);
