#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/PatchTables.h"

namespace {

uint32_t point(uint32_t patch, uint32_t row, uint32_t column) { return patchIndices[16 * patch + 4 * row + column]; }

struct Ring {
    uint32_t first;
    uint32_t patches;
};

// Rings of patches around a part: body rim, upper and lower body, handle and spout sections,
// lid knob and lower lid.
constexpr Ring kRings[] = {{0, 4}, {4, 4}, {8, 4}, {12, 2}, {14, 2}, {16, 2}, {18, 2}, {20, 4}, {24, 4}};

// Column 3 of a patch is column 0 of the next patch of its ring.
TEST(PatchTables, NeighbouringPatchesOfARingShareTheirSeam)
{
    for (const Ring& ring : kRings) {
        for (uint32_t k = 0; k < ring.patches; ++k) {
            const uint32_t p = ring.first + k;
            const uint32_t next = ring.first + (k + 1) % ring.patches;
            for (uint32_t r = 0; r < 4; ++r) {
                EXPECT_EQ(point(p, r, 3), point(next, r, 0)) << "patches " << p << ", " << next << " row " << r;
            }
        }
    }
}

// Row 3 of one ring is row 0 of the next ring along the part.
TEST(PatchTables, ConsecutiveRingsShareTheirRow)
{
    const std::vector<std::pair<Ring, Ring>> pairs = {
        {kRings[0], kRings[1]}, {kRings[1], kRings[2]}, {kRings[3], kRings[4]}, {kRings[5], kRings[6]}, {kRings[7], kRings[8]}};
    for (const auto& [upper, lower] : pairs) {
        for (uint32_t k = 0; k < upper.patches; ++k) {
            for (uint32_t c = 0; c < 4; ++c) {
                EXPECT_EQ(point(upper.first + k, 3, c), point(lower.first + k, 0, c)) << "patch " << upper.first + k;
            }
        }
    }
}

TEST(PatchTables, PointUseAndSpecialPoints)
{
    std::set<uint32_t> unused;
    for (uint32_t n = 1; n <= kControlPointCount; ++n) {
        unused.insert(n);
    }
    for (uint32_t n : patchIndices) {
        unused.erase(n);
    }
    EXPECT_EQ(unused, (std::set<uint32_t>{205, 206, 216, 223}));

    const auto position = [](uint32_t n) { return controlPointTable[n - 1].pos; };
    EXPECT_EQ(position(159)[2], 1.1255f);
    EXPECT_EQ(position(150)[2], 1.125f);
    EXPECT_EQ(position(270), position(69));
    EXPECT_EQ(point(14, 3, 0), 270u); // the handle's own copy, not the body's point 69
    EXPECT_EQ(point(15, 3, 3), 270u);
    for (uint32_t n = 271; n <= 281; ++n) {
        EXPECT_EQ(position(n), position(204)) << n;
    }
    for (uint32_t n = 282; n <= 292; ++n) {
        EXPECT_EQ(position(n), position(211)) << n;
    }
    for (const Vertex& vertex : controlPointTable) {
        EXPECT_EQ(vertex.color, (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(vertex.texCoord, (std::array<float, 2>{0.0f, 0.0f}));
    }
}

} // namespace
