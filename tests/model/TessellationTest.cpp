/*
 * Checks tessellatePatches bit for bit against a direct evaluation of the same patches, then its
 * range handling, the closing of rings and its argument errors. The tests start from the control
 * point table or a perturbed copy of it and write into a fresh TessellatedMesh, so no result
 * carries over between passes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/PatchTables.h"
#include "model/Tessellation.h"
#include "tests/model/DirectTessellation.h"

namespace {

// Both lists have full length from the start because tessellatePatches throws on shorter ones.
// FillsOnlyTheGivenRange also needs new elements to be zero, since it takes zeros to mean not
// written.
struct TessellatedMesh {
    std::vector<Vertex> surface = std::vector<Vertex>(kSurfaceVertexCount);
    std::vector<Vertex> net = std::vector<Vertex>(kControlVertexCount);
};

std::vector<Vertex> tablePoints() { return {controlPointTable.begin(), controlPointTable.end()}; }

// The table with every coordinate moved by a different irregular amount, so that no weight
// meets a zero or a repeated coordinate by luck.
std::vector<Vertex> perturbedPoints()
{
    std::vector<Vertex> points = tablePoints();
    uint32_t state = 12345u;
    for (Vertex& point : points) {
        for (float& coordinate : point.pos) {
            state = state * 1664525u + 1013904223u;
            // Dropping 8 of 32 bits leaves 24, which a float holds exactly, so the offset lies in
            // [-0.5, 0.5). A shifted state of 2^23, for example, gives 0.5 - 0.5 = 0.
            coordinate += static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f;
        }
    }
    return points;
}

bool sameBits(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    // The size test comes first so that memcmp cannot run past the shorter list. Unlike ==,
    // comparing bytes tells 0.0 from -0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

TEST(Bernstein, EndValuesAndPartitionOfUnity)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bernstein(i, 0.0f), i == 0 ? 1.0f : 0.0f) << "B(" << i << ", 0)";
        EXPECT_EQ(bernstein(i, 1.0f), i == 3 ? 1.0f : 0.0f) << "B(" << i << ", 1)";
    }
    for (int k = 0; k <= 100; ++k) {
        const float t = static_cast<float>(k) / 100.0f;
        const float sum = bernstein(0, t) + bernstein(1, t) + bernstein(2, t) + bernstein(3, t);
        // Rounding in the four weights and their sum keeps this from being exact; 4e-7 is a little
        // over three float epsilons at 1.
        EXPECT_NEAR(sum, 1.0f, 4e-7f) << "t = " << t;
    }
    EXPECT_FLOAT_EQ(bernstein(1, 0.5f), 0.375f);
}

TEST(TessellatePatches, MatchesDirectEvaluationBitForBit)
{
    for (const std::vector<Vertex>& points : {tablePoints(), perturbedPoints()}) {
        TessellatedMesh fast;
        TessellatedMesh direct;
        tessellatePatches(0, kPatchEnd, fast.surface, fast.net, points, patchIndices);
        tessellatePatchesDirect(0, kPatchEnd, direct.surface, direct.net, points, patchIndices);
        EXPECT_TRUE(sameBits(fast.surface, direct.surface));
        EXPECT_TRUE(sameBits(fast.net, direct.net));
    }
}

TEST(TessellatePatches, FillsOnlyTheGivenRange)
{
    TessellatedMesh mesh;
    tessellatePatches(kHandleFirstPatch, kSpoutFirstPatch, mesh.surface, mesh.net, tablePoints(), patchIndices);
    // A net record is white, so its color[2] of 1 marks it as written even where pos[0] is 0.
    const auto untouched = [](const Vertex& v) { return v.pos[0] == 0.0f && v.color[2] == 0.0f; };
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        const bool inRange = p >= kHandleFirstPatch && p < kSpoutFirstPatch;
        EXPECT_EQ(untouched(mesh.surface[kVerticesPerPatch * p]), !inRange) << "patch " << p;
        EXPECT_EQ(untouched(mesh.net[kPointsPerPatch * p]), !inRange) << "patch " << p;
    }
    // The net keeps the control points' own records: white, at the table's positions.
    const Vertex& first = mesh.net[kPointsPerPatch * kHandleFirstPatch];
    EXPECT_EQ(first.pos, controlPointTable[121 - 1].pos);
    EXPECT_EQ(first.color, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
}

// Column 19 of each patch meets column 0 of the next patch of its ring, so every ring closes.
TEST(TessellatePatches, RingsClose)
{
    const std::vector<std::vector<uint32_t>> rings = {
        {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21, 22, 23}, {24, 25, 26, 27}};
    for (const std::vector<Vertex>& points : {tablePoints(), perturbedPoints()}) {
        TessellatedMesh mesh;
        tessellatePatches(0, kPatchEnd, mesh.surface, mesh.net, points, patchIndices);
        for (const std::vector<uint32_t>& ring : rings) {
            for (std::size_t k = 0; k < ring.size(); ++k) {
                const uint32_t p = ring[k];
                // The modulo leads the last patch back to the first: in {12, 13}, patch 13 is
                // followed by 12.
                const uint32_t next = ring[(k + 1) % ring.size()];
                for (uint32_t r = 0; r < kGridSize; ++r) {
                    const Vertex& end = mesh.surface[kVerticesPerPatch * p + kGridSize * r + kGridSize - 1];
                    const Vertex& start = mesh.surface[kVerticesPerPatch * next + kGridSize * r];
                    // On the perturbed points this holds only if neighbouring patches index the
                    // same control points; equal coordinates in separate records would have been
                    // moved apart.
                    EXPECT_EQ(end.pos, start.pos) << "patches " << p << " and " << next << ", row " << r;
                }
            }
        }
    }
}

TEST(TessellatePatches, RejectsBadRangesAndShortLists)
{
    const std::vector<Vertex> points = tablePoints();
    TessellatedMesh mesh;
    // The end is exclusive, so kPatchEnd itself is accepted and one more is the first bad value.
    EXPECT_THROW(tessellatePatches(0, kPatchEnd + 1, mesh.surface, mesh.net, points, patchIndices),
                 std::invalid_argument);
    EXPECT_THROW(tessellatePatches(5, 4, mesh.surface, mesh.net, points, patchIndices), std::invalid_argument);

    // The range 0 to 1 covers a single patch, yet a list one vertex short is refused: lengths are
    // checked against the whole model, not the range.
    std::vector<Vertex> shortSurface(kSurfaceVertexCount - 1);
    EXPECT_THROW(tessellatePatches(0, 1, shortSurface, mesh.net, points, patchIndices), std::invalid_argument);
    std::vector<Vertex> shortNet(kControlVertexCount - 1);
    EXPECT_THROW(tessellatePatches(0, 1, mesh.surface, shortNet, points, patchIndices), std::invalid_argument);
    const std::vector<Vertex> fewPoints(kControlPointCount - 1);
    EXPECT_THROW(tessellatePatches(0, 1, mesh.surface, mesh.net, fewPoints, patchIndices), std::invalid_argument);
}

} // namespace
