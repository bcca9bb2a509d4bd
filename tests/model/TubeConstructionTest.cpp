/*
 * Checks how tube rows of the handle and spout are laid out from their two seams, how the tube
 * ends attach to the body, and how the spout tip follows from the row before it. The fixture
 * tessellates the body first, because the attachment functions read its surface samples and then
 * change the control points in place. Expected values come from those samples and from the
 * unchanged table, often with exact equality, so the order and precision of the arithmetic matter
 * here. Other tests run the whole construction through construct and look at its points and
 * console text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/TubeConstruction.h"

namespace {

float distance(const Point3& p, const Point3& q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

void expectNear(const Point3& actual, const Point3& expected, float tolerance = 1e-6f)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(actual[k], expected[k], tolerance) << "coordinate " << k;
    }
}

// The table with its control points and the body tessellated, as the handle and spout find them.
struct TubeConstruction : ::testing::Test {
    // Members are initialised before this body runs, so the lists declared below already have
    // their sizes. Patches 0 to 11 are enough: the attachments sample body patches 4, 6, 8 and 10.
    TubeConstruction() { tessellatePatches(0, 12, surfaceVertices, controlVertices, points, patchIndices); }

    // Gives the sample in column 0 of a row, with 400 samples to a patch and 20 to a row:
    // surface(6, 4) is element 2480.
    Point3 surface(int patch, int row) const { return surfaceVertices[400 * patch + 20 * row].pos; }
    std::string setRow(int patch, int row, float width, float shift)
    {
        const ConsoleCapture capture;
        setTubeRow(patch, row, width, shift, points, patchIndices);
        return capture.text();
    }

    std::vector<Vertex> points{controlPointTable.begin(), controlPointTable.end()};
    std::vector<Vertex> surfaceVertices = std::vector<Vertex>(kSurfaceVertexCount);
    std::vector<Vertex> controlVertices = std::vector<Vertex>(kControlVertexCount);
    // P looks into points, so it has to be declared after it; a write through P is seen by the
    // next call that takes points.
    PatchPoints P{points, patchIndices};
};

TEST_F(TubeConstruction, WidthZeroKeepsTheSeamDistanceAndPrintsIt)
{
    // Row 1 of the upper handle runs between points 125 (-2.3, 0, 2.025) and 128 (-2.5, 0, 2.25).
    EXPECT_EQ(setRow(12, 1, 0.0f, 0.0f), "Patch 12 row 1 Delta = 0.30104\n");
    const Point3 p{-2.3f, 0.0f, 2.025f};
    const Point3 q{-2.5f, 0.0f, 2.25f};
    EXPECT_EQ(P(12, 1, 0), p);
    EXPECT_EQ(P(13, 1, 0), q);
    const float h = distance(p, q) * 0.5f;
    // The cross-section runs P, P - h y, Q - h y, Q, Q + h y, P + h y.
    EXPECT_EQ(P(12, 1, 1), (Point3{p[0], p[1] - h, p[2]}));
    EXPECT_EQ(P(12, 1, 2), (Point3{q[0], q[1] - h, q[2]}));
    EXPECT_EQ(P(13, 1, 1), (Point3{q[0], q[1] + h, q[2]}));
    EXPECT_EQ(P(13, 1, 2), (Point3{p[0], p[1] + h, p[2]}));
}

TEST_F(TubeConstruction, WidthSetsTheSeamDistanceWhateverItsSignAndShiftMovesBothSeams)
{
    // These are copies, not references, because setRow overwrites both seams and the expectations
    // need their old places.
    const Point3 p = P(12, 1, 0);
    const Point3 q = P(13, 1, 0);
    const float m = distance(p, q);
    const Point3 n{(p[0] - q[0]) / m, (p[1] - q[1]) / m, (p[2] - q[2]) / m};

    EXPECT_EQ(setRow(12, 1, -0.5f, 0.25f), "Patch 12 row 1 Delta = 0.5\n");
    const std::vector<Vertex> negative = points;
    // The same number of elements goes back in, so the vector keeps its storage and P stays
    // usable.
    points.assign(controlPointTable.begin(), controlPointTable.end());
    EXPECT_EQ(setRow(12, 1, 0.5f, 0.25f), "Patch 12 row 1 Delta = 0.5\n");
    EXPECT_TRUE(sameVertices(points, negative));

    // Both seams are measured from the old p towards q: the first lies at the shift, 0.25, the
    // second at shift plus |width|, 0.25 + 0.5 = 0.75. The old q gives the direction and nothing
    // else.
    expectNear(P(12, 1, 0), {p[0] - n[0] * 0.25f, p[1], p[2] - n[2] * 0.25f});
    expectNear(P(13, 1, 0), {p[0] - n[0] * 0.75f, p[1], p[2] - n[2] * 0.75f});
    EXPECT_NEAR(distance(P(12, 1, 0), P(13, 1, 0)), 0.5f, 1e-6f);
}

// Seams that coincide have no direction; the row takes the one of the built-in handle.
TEST_F(TubeConstruction, CoincidingSeamsTakeTheBuiltInDirection)
{
    const Point3 p = P(12, 1, 0);
    const Point3 q = P(13, 1, 0);
    const float m = distance(p, q);
    const Point3 builtIn{(p[0] - q[0]) / m, (p[1] - q[1]) / m, (p[2] - q[2]) / m};

    struct Case {
        float width;
        float shift;
        const char* line;
        float distance;
    };
    // The last case has width 0, which keeps the present seam distance. That distance is 0 once
    // the seams coincide, so both seams move by the shift and stay together.
    for (const Case& testCase : {Case{0.3f, 0.0f, "Patch 12 row 1 Delta = 0.3\n", 0.3f},
                                 Case{0.3f, 0.1f, "Patch 12 row 1 Delta = 0.3\n", 0.3f},
                                 Case{0.0f, 0.1f, "Patch 12 row 1 Delta = 0\n", 0.0f}}) {
        SCOPED_TRACE(testCase.line);
        points.assign(controlPointTable.begin(), controlPointTable.end());
        P(13, 1, 0) = p;
        EXPECT_EQ(setRow(12, 1, testCase.width, testCase.shift), testCase.line);
        // Normalising the zero vector between the seams would divide 0 by 0 and spread NaN through
        // the row.
        EXPECT_TRUE(allFinite(points));
        expectNear(P(12, 1, 0),
                   {p[0] - builtIn[0] * testCase.shift, p[1], p[2] - builtIn[2] * testCase.shift});
        EXPECT_NEAR(distance(P(12, 1, 0), P(13, 1, 0)), testCase.distance, 1e-6f);
        // The distance alone would also pass with the seams swapped; the signed difference shows
        // that the first seam still lies on the built-in side of the second.
        const Point3 along{P(12, 1, 0)[0] - P(13, 1, 0)[0], 0.0f, P(12, 1, 0)[2] - P(13, 1, 0)[2]};
        expectNear(along, {builtIn[0] * testCase.distance, 0.0f, builtIn[2] * testCase.distance});
    }
}

TEST_F(TubeConstruction, EndsAttachToTheTessellatedBody)
{
    const TeapotProperties defaults;
    const ConstructedShape shape = construct(defaults);
    const ConstPatchPoints built(shape.controlPoints, patchIndices);
    const auto surface = [&](int patch, int row) { return shape.surfaceVertices[400 * patch + 20 * row].pos; };
    // The second upper seam sits three body rows after the first, so the default row 5 leads to
    // row 8 for patch 12.
    const Point3 top = surface(6, 5 + 3);
    const Point3 base = surface(10, 9);
    // The inner seams keep the attachment: 0.2 off the body in x, the z offsets added.
    EXPECT_EQ(built(12, 0, 0), (Point3{top[0] + 0.2f, top[1], top[2] + 0.2f}));
    EXPECT_EQ(built(14, 3, 0), (Point3{base[0] + 0.2f, base[1], base[2] + 0.0f}));

    float innermost = 10.0f;
    for (int row = 0; row < 20; ++row) {
        // Both spout seams share one x, taken from the smallest column 0 sample over all 20 rows
        // of patches 4 and 8, not from the row they attach to.
        innermost = std::min({innermost, surface(4, row)[0], surface(8, row)[0]});
    }
    const Point3 spoutBase = surface(4, 12);
    EXPECT_EQ(built(16, 0, 0), (Point3{innermost - 0.2f, spoutBase[1], spoutBase[2]}));
}

// A mode outside the three builds no rows, so the attachment alone can be seen.
constexpr auto kNoRows = static_cast<ConstructionMode>(7);

TEST_F(TubeConstruction, HandleAttachmentMovesTheEndsOntoTheBodyAndTheMiddleAlong)
{
    const ConsoleCapture capture;
    enforceHandleContinuity(ContinuityClass::C0, kNoRows, {}, 0.3f, {0.25f, -0.125f}, {4, 10}, 0.5f,
                            surfaceVertices, points, patchIndices);
    // Setting a tube row prints a line, so empty output confirms that no row was built.
    EXPECT_EQ(capture.text(), "");

    // The upper seams use rows 4 and 4 + 3, the lower ones 10 and 10 + 4. Patch 12 takes the later
    // upper row, while patch 14 takes the earlier lower one.
    const Point3 u1 = surface(6, 4);
    const Point3 u2 = surface(6, 7);
    const Point3 l1 = surface(10, 10);
    const Point3 l2 = surface(10, 14);
    EXPECT_EQ(P(12, 0, 0), (Point3{u2[0] + 0.2f, u2[1], u2[2] + 0.25f}));
    EXPECT_EQ(P(13, 0, 0), (Point3{u1[0] + 0.2f, u1[1], u1[2] + 0.25f}));
    EXPECT_EQ(P(14, 3, 0), (Point3{l1[0] + 0.2f, l1[1], l1[2] - 0.125f}));
    EXPECT_EQ(P(15, 3, 0), (Point3{l2[0] + 0.2f, l2[1], l2[2] - 0.125f}));

    // Old ends: point 121 above, point 270 below. The middle takes the larger x and the smaller
    // z displacement of the two ends, lifted by 0.28256, and the z factor.
    const float dAx = -1.6f - u2[0] - 0.2f;
    const float dAz = 2.025f - u2[2];
    const float dCx = -2.0f - l2[0] + 0.2f;
    const float dCz = 0.9f - l2[2];
    const float dx = std::max(dAx, dCx);
    // The lift is applied before the z factor, so with a factor of 0.5 the middle rises by 0.14128
    // on its account.
    const float dz = std::min(dAz, dCz) - 0.28256f;
    const PatchPointsOf<const ControlPointTable> table(controlPointTable, patchIndices);
    for (int patch : {12, 13, 14, 15}) {
        for (int row = 0; row < 4; ++row) {
            const bool end = (patch < 14 && row == 0) || (patch >= 14 && row == 3);
            if (end || (patch < 14 && row == 3)) {
                continue; // row 3 of the upper ring is row 0 of the lower one
            }
            SCOPED_TRACE(std::to_string(patch) + "/" + std::to_string(row));
            const Point3& old = table(patch, row, 0);
            EXPECT_EQ(P(patch, row, 0), (Point3{old[0] - dx, old[1], (old[2] - dz) * 0.5f}));
            // Attachment moves the seams in column 0; the columns between them keep their table
            // values when no rows are built.
            EXPECT_EQ(P(patch, row, 1), table(patch, row, 1));
        }
    }
}

TEST_F(TubeConstruction, SpoutAttachmentMovesTheBaseOntoTheBodyAndTheRestAlong)
{
    const ConsoleCapture capture;
    enforceSpoutContinuity(ContinuityClass::C0, kNoRows, {}, 0.3f, 0.125f, 6, 0.5f, surfaceVertices, points,
                           patchIndices);
    EXPECT_EQ(capture.text(), "");

    const Point3 s1 = surface(4, 6);
    const Point3 s2 = surface(8, 11);
    float innermost = 10.0f;
    for (int row = 0; row < 20; ++row) {
        innermost = std::min({innermost, surface(4, row)[0], surface(8, row)[0]});
    }
    EXPECT_EQ(P(16, 0, 0), (Point3{innermost - 0.2f, s1[1], s1[2] + 0.125f}));
    EXPECT_EQ(P(17, 0, 0), (Point3{innermost - 0.2f, s2[1], s2[2] + 0.125f}));

    // Old base: point 162. Every other seam, the tip's included, moves by the
    // smaller of the two displacements and takes the z factor.
    const PatchPointsOf<const ControlPointTable> table(controlPointTable, patchIndices);
    const Point3 oldBase = table(16, 0, 0);
    const float dx = std::min(oldBase[0] - s2[0] - 0.2f, oldBase[0] - s1[0] - 0.2f);
    const float dz = std::min(oldBase[2] - s2[2], oldBase[2] - s1[2]);
    for (int patch : {16, 17, 18, 19}) {
        // Row 0 of patches 16 and 17 is the attached base, checked above. The loop takes their
        // rows 1 and 2, then rows 0 to 3 of patches 18 and 19, which brings in the tip.
        for (int row = patch < 18 ? 1 : 0; row < (patch < 18 ? 3 : 4); ++row) {
            SCOPED_TRACE(std::to_string(patch) + "/" + std::to_string(row));
            const Point3& old = table(patch, row, 0);
            EXPECT_EQ(P(patch, row, 0), (Point3{old[0] - dx, old[1], (old[2] - dz) * 0.5f}));
        }
    }
}

TEST_F(TubeConstruction, HandleBaseOutsideTheSurfaceFailsAfterTheTopIsAttached)
{
    const std::vector<Vertex> before = points;
    // Top row 5 is valid and base row 400 is not. The upper seams are written before the base is
    // looked up, so a caller that catches this exception holds partly changed points.
    EXPECT_THROW(enforceHandleContinuity(ContinuityClass::C0, ConstructionMode::TopDown, {}, 0.0f, {0.2f, 0.0f},
                                         {5, 400}, 1.0f, surfaceVertices, points, patchIndices),
                 std::out_of_range);
    const Point3 upper1 = surface(6, 5);
    const Point3 upper2 = surface(6, 8);
    EXPECT_EQ(P(12, 0, 0), (Point3{upper2[0] + 0.2f, upper2[1], upper2[2] + 0.2f}));
    EXPECT_EQ(P(13, 0, 0), (Point3{upper1[0] + 0.2f, upper1[1], upper1[2] + 0.2f}));
    // Nothing below the upper end has moved.
    points[patchIndices[16 * 12] - 1] = before[patchIndices[16 * 12] - 1];
    points[patchIndices[16 * 13] - 1] = before[patchIndices[16 * 13] - 1];
    EXPECT_TRUE(sameVertices(points, before));
}

TEST_F(TubeConstruction, HandleTopOutsideItsBodyPatchFailsBeforeWritingAnything)
{
    // One snapshot serves both passes, since a failed call has to leave the points as they were.
    const std::vector<Vertex> before = points;
    // 17 + 3 seam rows is row 20, one past the patch; -1 is one before it.
    for (const std::array<int32_t, 2>& moves : {std::array<int32_t, 2>{17, 9}, std::array<int32_t, 2>{-1, 9}}) {
        EXPECT_THROW(enforceHandleContinuity(ContinuityClass::C0, ConstructionMode::TopDown, {}, 0.0f, {0.0f, 0.0f},
                                             moves, 1.0f, surfaceVertices, points, patchIndices),
                     std::out_of_range)
            << moves[0];
        EXPECT_TRUE(sameVertices(points, before));
    }
}

TEST_F(TubeConstruction, SpoutOutsideTheSurfaceFailsBeforeWritingAnything)
{
    const std::vector<Vertex> before = points;
    // Rows just past either end of the patch would read a neighbouring patch's samples.
    for (int32_t move : {1000, -100, 15, -1}) {
        // The second seam uses row move + 5 of patch 8. With 15 that is row 20, element 3600, the
        // first sample of patch 9; with -1 the first seam would read element 1580 in patch 3. Both
        // lie inside the list, so checking its length would not catch them.
        EXPECT_THROW(enforceSpoutContinuity(ContinuityClass::C0, ConstructionMode::TopDown, {}, 0.0f, 0.0f, move,
                                            1.0f, surfaceVertices, points, patchIndices),
                     std::out_of_range)
            << move;
        EXPECT_TRUE(sameVertices(points, before));
    }
}

// The tip row follows row 2: x back by 0.4 / (shift + 1), y 0.4 toward the axis, z 0.4 toward
// the middle height of row 2, each step in double precision.
void expectTipFromRowTwo(const ConstPatchPoints& P, float shift)
{
    const float zMiddle = (P(19, 2, 0)[2] + P(18, 2, 0)[2]) * 0.5f;
    // The sum is formed in float before it is widened. A shift of 0.3 gives a step of about
    // 0.3077, and 0.1 gives about 0.3636.
    const double dx = 0.4 / static_cast<double>(shift + 1.0f);
    for (int patch : {18, 19}) {
        // Three columns are enough, because column 3 of one patch is column 0 of the other in the
        // ring.
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(std::to_string(patch) + "/" + std::to_string(column));
            const Point3 s = P(patch, 2, column);
            const Point3 tip = P(patch, 3, column);
            EXPECT_EQ(tip[0], static_cast<float>(s[0] - dx));
            // A seam point with y exactly 0 stays on the axis. The step is not clamped, so y =
            // 0.25 would become -0.15.
            const double y = s[1] > 0.0f ? s[1] - 0.4 : s[1] < 0.0f ? s[1] + 0.4 : s[1];
            EXPECT_EQ(tip[1], static_cast<float>(y));
            // A point exactly at the middle height takes the second branch and moves up.
            EXPECT_EQ(tip[2], static_cast<float>(s[2] > zMiddle ? s[2] - 0.4 : s[2] + 0.4));
        }
    }
}

TEST(SpoutTip, C2DerivesTheTipRowInsteadOfSizingIt)
{
    struct Case {
        ConstructionMode mode;
        float shift; // the spout shift the construction works with
    };
    // TopDown C2 reduces the shift by 0.2 (in double precision) before building; Center keeps it.
    for (const Case& testCase : {Case{ConstructionMode::TopDown, static_cast<float>(0.3f - 0.2)},
                                 Case{ConstructionMode::Center, 0.3f}}) {
        SCOPED_TRACE(static_cast<int>(testCase.mode));
        TeapotProperties properties;
        setPart(properties, TeapotPart::Spout, ContinuityClass::C2, testCase.mode);
        properties.spoutExtraScale.store(0.3f);
        const ConstructedShape shape = construct(properties);
        // No printed line means the tip row did not go through setTubeRow, which would have
        // replaced the derived points with a cross-section of its own.
        EXPECT_EQ(countLines(shape.console, "Patch 18 row 3"), 0);
        EXPECT_EQ(countLines(shape.console, "Patch 18 row 2"), 0);
        expectTipFromRowTwo(ConstPatchPoints(shape.controlPoints, patchIndices), testCase.shift);
    }
}

} // namespace
