/*
 * Checks the vertex and index lists that a generation fills, down to single positions, tints and
 * index runs, with expected numbers worked out for 28 patches of 20 by 20 samples. Tests that
 * generate may first edit the shared record, then call the fixture's generate() and read the
 * fixture's lists, which stay filled until the next generation. The lighter index list comes from
 * a function that takes no arguments, so its test neither edits the record nor generates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "ConstructionTestSupport.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "model/PatchTables.h"
#include "model/Tessellation.h"

namespace {

// Generates from the shared record, which each test edits and which is reset around it;
// the console lines are captured.
class TeapotMeshGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedRecord(); }
    void TearDown() override { resetSharedRecord(); }

    static void resetSharedRecord() { TeapotProperties::instance()->copyFrom(TeapotProperties{}); }

    // The lists are handed in by reference, so a second call within one test refills the same
    // objects. The console text is taken while the capture still exists.
    std::string generate()
    {
        const ConsoleCapture console;
        generateTeapotMesh(vertexLists, indexLists);
        return console.text();
    }

    VertexLists vertexLists;
    IndexLists indexLists;
};

void expectPosition(const Vertex& vertex, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(vertex.pos[0], x);
    EXPECT_FLOAT_EQ(vertex.pos[1], y);
    EXPECT_FLOAT_EQ(vertex.pos[2], z);
}

TEST_F(TeapotMeshGeneratorTest, OriginalTeapotFigures)
{
    TeapotProperties::instance()->showOriginal.store(true);
    EXPECT_EQ(generate(), "\n\n");

    const std::vector<Vertex>& surface = vertexLists[kSurfaceList];
    // Fatal on a mismatch, since the indices below reach up to the last element.
    ASSERT_EQ(surface.size(), kSurfaceVertexCount + 1);
    // Within patch 0 the index is 20 * row + column: 19 ends the first row and 380 = 20 * 19
    // starts the last one.
    expectPosition(surface[0], 1.4f, 0.0f, 2.4f);
    EXPECT_EQ(surface[0].color, (std::array<float, 3>{0.0f, 0.0f, 0.8f}));
    expectPosition(surface[19], 0.0f, -1.4f, 2.4f);
    expectPosition(surface[380], 1.5f, 0.0f, 2.4f);

    // The mean of 80 float sums: exact only up to the rounding of the sum.
    constexpr float kSumTolerance = 1e-5f;
    const Vertex& centre = surface[kSurfaceVertexCount];
    EXPECT_NEAR(centre.pos[0], 0.0f, kSumTolerance);
    EXPECT_NEAR(centre.pos[1], 0.0f, kSumTolerance);
    EXPECT_NEAR(centre.pos[2], 0.15f, kSumTolerance);
    // The bottom patches are 8 to 11; their mean number 9.5 over 28 patches gives the expected
    // tint.
    EXPECT_NEAR(centre.color[0], 9.5f / 28.0f, kSumTolerance);
    EXPECT_NEAR(centre.color[1], 9.5f / 28.0f, kSumTolerance);
    EXPECT_NEAR(centre.color[2], 0.8f, kSumTolerance);
    EXPECT_EQ(centre.texCoord, (std::array<float, 2>{0.0f, 0.0f}));
}

// The list sizes do not depend on the record: a few records far apart, each applied to the
// shared record before a generation.
TEST_F(TeapotMeshGeneratorTest, ListSizesWhateverTheRecord)
{
    struct Case {
        const char* name;
        void (*edit)(TeapotProperties&);
    };
    const Case cases[] = {
        {"defaults", [](TeapotProperties&) {}},
        {"original", [](TeapotProperties& p) { p.showOriginal.store(true); }},
        {"all parts C2 bottom-up", [](TeapotProperties& p) {
             for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
                 p.continuityClass[part].store(static_cast<int32_t>(ContinuityClass::C2));
                 p.constructionMode[part].store(static_cast<int32_t>(ConstructionMode::BottomUp));
             }
         }},
        {"all parts C1 centre, flat and wide", [](TeapotProperties& p) {
             for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
                 p.continuityClass[part].store(static_cast<int32_t>(ContinuityClass::C1));
                 p.constructionMode[part].store(static_cast<int32_t>(ConstructionMode::Center));
             }
             p.heightScale.store(0.7f);
             p.spoutMove.store(6);
             p.bodyDeltas[0].store(3.2f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so without this reset the edits of one case
        // would carry over into the next.
        resetSharedRecord();
        c.edit(*TeapotProperties::instance());
        generate();
        EXPECT_EQ(vertexLists[kSurfaceList].size(), kSurfaceVertexCount + 1);
        // 28 patches of 19 * 19 cells with 6 indices make 60648, and the fan's 4 * 2 * 18
        // triangles add 432. Fatal, because max_element of an empty list must not be dereferenced.
        ASSERT_EQ(indexLists[kSurfaceList].size(), 61080u);
        // The centre is the last vertex: a largest index equal to it shows that the fan uses it
        // and that no index runs past the list.
        EXPECT_EQ(*std::max_element(indexLists[kSurfaceList].begin(), indexLists[kSurfaceList].end()),
                  kSurfaceVertexCount);
        EXPECT_EQ(vertexLists[kControlNetList].size(), kControlVertexCount);
        EXPECT_EQ(indexLists[kControlNetList].size(), 868u);
    }
}

TEST_F(TeapotMeshGeneratorTest, SurfaceTrianglesAndBottomFan)
{
    generate();
    const std::vector<uint32_t>& indices = indexLists[kSurfaceList];
    ASSERT_EQ(indices.size(), 61080u);
    const std::vector<uint32_t> firstCell(indices.begin(), indices.begin() + 12);
    // A cell whose first corner is a gives the triangles a, a + 1, a + 21 and a + 21, a + 20, a,
    // as the next row lies 20 further on. The second cell repeats this with a = 1.
    EXPECT_EQ(firstCell, (std::vector<uint32_t>{0, 1, 21, 21, 20, 0, 1, 2, 22, 22, 21, 1}));
    // Last cell of the last patch: a = 400 * 27 + 20 * 18 + 18.
    const std::vector<uint32_t> lastCell(indices.begin() + 60642, indices.begin() + 60648);
    EXPECT_EQ(lastCell, (std::vector<uint32_t>{11178, 11179, 11199, 11199, 11198, 11178}));
    // The fan starts at vertex 381 of patch 8 and ends at vertex 398 of patch 11.
    const std::vector<uint32_t> firstFan(indices.begin() + 60648, indices.begin() + 60654);
    EXPECT_EQ(firstFan, (std::vector<uint32_t>{3580, 3581, 11200, 11200, 3581, 3582}));
    const std::vector<uint32_t> lastFan(indices.end() - 6, indices.end());
    EXPECT_EQ(lastFan, (std::vector<uint32_t>{4797, 4798, 11200, 11200, 4798, 4799}));
}

// The lighter surface keeps every fourth grid line and the last, so neighbouring patches still
// meet along their whole edge, and its bottom fan closes on exactly the chords the bottom patches'
// last row keeps: no crack opens between the fan and the body.
TEST_F(TeapotMeshGeneratorTest, LighterSurfaceKeepsPatchEdgesAndClosesTheBottomOnThem)
{
    const std::vector<uint32_t> lighter = buildLighterSurfaceIndices();
    constexpr std::size_t kCellIndices = 28 * 5 * 5 * 6;
    constexpr std::size_t kFanIndices = 4 * 5 * 3;
    ASSERT_EQ(lighter.size(), kCellIndices + kFanIndices);
    const std::vector<uint32_t> firstCell(lighter.begin(), lighter.begin() + 6);
    EXPECT_EQ(firstCell, (std::vector<uint32_t>{0, 4, 84, 84, 80, 0}));
    // Last cell of patch 0: rows and columns 16 to 19.
    const std::vector<uint32_t> edgeCell(lighter.begin() + 144, lighter.begin() + 150);
    EXPECT_EQ(edgeCell, (std::vector<uint32_t>{336, 339, 399, 399, 396, 336}));

    const auto kept = [](uint32_t line) { return line % 4 == 0 || line == 19; };
    // Index 3580 is in patch 8, row 380 / 20 = 19, and counts as rim. The centre 11200 works out
    // as patch 28, so it does not.
    const auto onBottomRim = [](uint32_t index) {
        const uint32_t patch = index / kVerticesPerPatch;
        return patch >= 8 && patch < 12 && index % kVerticesPerPatch / kGridSize == 19;
    };
    std::set<std::pair<uint32_t, uint32_t>> bodyRim;
    for (std::size_t i = 0; i < kCellIndices; ++i) {
        const uint32_t row = lighter[i] % kVerticesPerPatch / kGridSize;
        // 400 is a multiple of 20, so the column comes out right without reducing the index to its
        // patch first.
        const uint32_t column = lighter[i] % kGridSize;
        ASSERT_TRUE(kept(row) && kept(column)) << "index " << i;
        // Walks the three edges of a triangle: the last corner pairs with the first, so i = 5
        // looks back to index 3.
        const uint32_t next = lighter[i % 3 == 2 ? i - 2 : i + 1];
        if (onBottomRim(lighter[i]) && onBottomRim(next)) {
            // Ordering the two ends makes an edge equal whichever way its triangle runs, so that
            // this set can be compared with the fan's.
            bodyRim.insert(std::minmax(lighter[i], next));
        }
    }
    std::set<std::pair<uint32_t, uint32_t>> fanRim;
    for (std::size_t i = kCellIndices; i < lighter.size(); i += 3) {
        EXPECT_TRUE(onBottomRim(lighter[i]) && onBottomRim(lighter[i + 1])) << "index " << i;
        EXPECT_EQ(lighter[i + 2], 11200u) << "index " << i;
        fanRim.insert(std::minmax(lighter[i], lighter[i + 1]));
    }
    // 20 distinct chords from 20 fan triangles, so none is drawn twice.
    EXPECT_EQ(fanRim.size(), 20u);
    EXPECT_EQ(fanRim, bodyRim);
}

TEST_F(TeapotMeshGeneratorTest, ControlNetStrips)
{
    TeapotProperties::instance()->showOriginal.store(true);
    generate();
    const std::vector<uint32_t>& indices = indexLists[kControlNetList];
    ASSERT_EQ(indices.size(), 868u);
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        // A patch takes 15 segments as index pairs and one restart index, 31 in all, hence 28 * 31
        // = 868.
        const std::size_t start = 31 * p;
        for (uint32_t k = 0; k < 15; ++k) {
            EXPECT_EQ(indices[start + 2 * k], 16 * p + k);
            EXPECT_EQ(indices[start + 2 * k + 1], 16 * p + k + 1);
        }
        EXPECT_EQ(indices[start + 30], kRestartIndex);
    }
    uint32_t largest = 0;
    for (uint32_t index : indices) {
        // The restart index names no vertex and would spoil the maximum. The last control point is
        // 16 * 28 - 1 = 447.
        if (index != kRestartIndex) {
            largest = std::max(largest, index);
        }
    }
    EXPECT_EQ(largest, 447u);

    // Net vertices carry the untouched table's positions, tinted by patch.
    const std::vector<Vertex>& net = vertexLists[kControlNetList];
    // Control point 12 of patch 14 is entry 270 of the table when counted from one.
    EXPECT_EQ(net[16 * 14 + 12].pos, controlPointTable[270 - 1].pos);
    EXPECT_EQ(net[16 * 14 + 12].color, (std::array<float, 3>{patchShade(14), 0.0f, 0.8f}));
    EXPECT_EQ(net[0].color, (std::array<float, 3>{0.0f, 0.0f, 0.8f}));
}

TEST_F(TeapotMeshGeneratorTest, HiddenControlPointsEmptyTheNetLists)
{
    generate();
    ASSERT_FALSE(vertexLists[kControlNetList].empty());
    // The first generation has filled the lists, so the second has to clear them; starting from
    // empty lists, a generator that merely skipped the net would pass too.
    TeapotProperties::instance()->showControlPoints.store(false);
    generate();
    EXPECT_TRUE(vertexLists[kControlNetList].empty());
    EXPECT_TRUE(indexLists[kControlNetList].empty());
    EXPECT_EQ(vertexLists[kSurfaceList].size(), kSurfaceVertexCount + 1);
}

} // namespace
