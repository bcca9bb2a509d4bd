#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"

namespace {

// Generates from the shared record, which each test edits and which is reset around it;
// the console lines are captured.
class TeapotMeshGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedRecord(); }
    void TearDown() override { resetSharedRecord(); }

    static void resetSharedRecord() { TeapotProperties::instance()->copyFrom(TeapotProperties{}); }

    std::string generate()
    {
        std::ostringstream console;
        std::streambuf* const previous = std::cout.rdbuf(console.rdbuf());
        try {
            generateTeapotMesh(vertexLists, indexLists);
        } catch (...) {
            std::cout.rdbuf(previous);
            throw;
        }
        std::cout.rdbuf(previous);
        return console.str();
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
    ASSERT_EQ(surface.size(), kSurfaceVertexCount + 1);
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
    EXPECT_NEAR(centre.color[0], 9.5f / 28.0f, kSumTolerance);
    EXPECT_NEAR(centre.color[1], 9.5f / 28.0f, kSumTolerance);
    EXPECT_NEAR(centre.color[2], 0.8f, kSumTolerance);
    EXPECT_EQ(centre.texCoord, (std::array<float, 2>{0.0f, 0.0f}));
}

} // namespace
