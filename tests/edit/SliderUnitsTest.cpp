#include "edit/SliderUnits.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Every position a slider of each kind can take. Row sliders start at 0.005 and end a little above
// the widest default row; the whole span below 16 model units is checked, where a float still
// tells every millionth apart.
struct KindSpan {
    SliderKind kind;
    int32_t first;
    int32_t last;
};
constexpr int32_t kWidestRowPosition = 16'000'000 - 1;
constexpr KindSpan kSpans[] = {
    {BodyRow, 0, kWidestRowPosition},  {HandleRow, 0, kWidestRowPosition}, {SpoutRow, 0, kWidestRowPosition},
    {LidRow, 0, kWidestRowPosition},   {HeightScale, 7, 15},               {HandleScale, -4, 5},
    {SpoutScale, -5, 5},               {HandleMoveBase, 0, 13},            {HandleMoveTop, 3, 16},
    {SpoutMove, 0, 12},
};

TEST(SliderUnits, EveryPositionComesBackFromItsValue)
{
    for (const KindSpan& span : kSpans) {
        int64_t moved = 0;
        int32_t firstMoved = 0;
        for (int32_t position = span.first; position <= span.last; ++position) {
            if (SliderUnits::position(SliderUnits::value(position, span.kind), span.kind) != position) {
                firstMoved = moved++ == 0 ? position : firstMoved;
            }
        }
        EXPECT_EQ(moved, 0) << "kind " << span.kind << ", first at position " << firstMoved;
    }
}

TEST(SliderUnits, ValuesAreThePositionInTheKindsUnits)
{
    EXPECT_EQ(SliderUnits::value(1045400, BodyRow), 1.0454f);
    EXPECT_EQ(SliderUnits::value(-4, HandleScale), -0.4f);
    EXPECT_EQ(SliderUnits::value(12, SpoutMove), 12.0f);
    // A width between two positions goes to the nearer one.
    EXPECT_EQ(SliderUnits::position(0.2657794f, HandleRow), 265779);
    EXPECT_EQ(SliderUnits::position(0.2657796f, HandleRow), 265780);
    EXPECT_EQ(SliderUnits::position(0.75f, HeightScale), 8);
}

} // namespace
