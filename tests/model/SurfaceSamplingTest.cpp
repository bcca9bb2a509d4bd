#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/SurfaceSampling.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

// The surface of a chosen density, sampled from the points a generation hands out.
namespace {

DesignGeneration generate(const TeapotProperties& record)
{
    TeapotProperties::instance()->copyFrom(record);
    DesignGeneration generation = generateSilently();
    TeapotProperties::instance()->copyFrom(TeapotProperties{});
    return generation;
}

bool sameBytes(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

std::pair<uint32_t, uint32_t> segment(uint32_t a, uint32_t b)
{
    return {std::min(a, b), std::max(a, b)};
}

// At the view's density the sampled lists are the generation's own, bit for bit, whether the
// net is shown or not and whatever the record builds.
TEST(SurfaceSampling, DensityTwentyIsTheGenerationsSurface)
{
    TeapotProperties original;
    original.showOriginal.store(true);
    TeapotProperties withNet;
    withNet.showControlPoints.store(true);
    TeapotProperties built;
    setAllParts(built, C2, BottomUp);
    built.heightScale.store(1.7f);
    for (const TeapotProperties* record : {&original, &withNet, &built}) {
        const DesignGeneration generation = generate(*record);
        ASSERT_EQ(generation.patchPoints.size(), kControlVertexCount);
        const SurfaceSampling::Surface surface = SurfaceSampling::sample(generation.patchPoints, kGridSize);
        EXPECT_TRUE(sameBytes(surface.vertices, generation.vertexLists[kSurfaceList]));
        EXPECT_EQ(surface.indices, generation.indexLists[kSurfaceList]);
    }
}

// Any density keeps the lists' structure: N² vertices per patch whose corners are the patch's
// corner points, the bottom centre last, two triangles per grid cell, and a fan that closes
// every segment of the bottom row (through the corner samples alone at N = 2).
TEST(SurfaceSampling, EveryDensityKeepsTheStructure)
{
    const DesignGeneration generation = generate(TeapotProperties{});
    for (const uint32_t n : {2u, 3u, 7u, 20u, 100u}) {
        SCOPED_TRACE(n);
        const SurfaceSampling::Surface surface = SurfaceSampling::sample(generation.patchPoints, n);
        const uint32_t centre = static_cast<uint32_t>(kPatchCount * n * n);
        ASSERT_EQ(surface.vertices.size(), centre + 1u);
        const std::size_t fanTriangles = 4 * (n == 2 ? 1 : 2 * (n - 2));
        ASSERT_EQ(surface.indices.size(), 3 * (kPatchCount * 2 * (n - 1) * (n - 1) + fanTriangles));
        for (uint32_t p = 0; p < kPatchCount; ++p) {
            const Vertex* grid = &surface.vertices[std::size_t{n} * n * p];
            EXPECT_EQ(grid[0].pos, generation.patchPoints[kPointsPerPatch * p].pos);
            EXPECT_EQ(grid[n * n - 1].pos, generation.patchPoints[kPointsPerPatch * p + 15].pos);
        }
        for (const uint32_t index : surface.indices) {
            EXPECT_LE(index, centre);
        }

        std::set<std::pair<uint32_t, uint32_t>> fanned;
        for (std::size_t t = surface.indices.size() - 3 * fanTriangles; t < surface.indices.size(); t += 3) {
            const uint32_t* corner = &surface.indices[t];
            EXPECT_TRUE(corner[0] == centre || corner[1] == centre || corner[2] == centre);
            fanned.insert(segment(corner[0], corner[1]));
            fanned.insert(segment(corner[1], corner[2]));
            fanned.insert(segment(corner[2], corner[0]));
        }
        for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
            const uint32_t row = bottomRowStart(q, n);
            for (uint32_t c = 0; c + 1 < n; ++c) {
                EXPECT_EQ(fanned.count(segment(row + c, row + c + 1)), 1u) << "patch " << q << " segment " << c;
            }
        }
    }
}

TEST(SurfaceSampling, DensityOutsideItsRangeIsRefused)
{
    const std::vector<Vertex> points(kControlVertexCount);
    for (const uint32_t n : {0u, 1u, 101u}) {
        EXPECT_THROW(SurfaceSampling::sample(points, n), std::invalid_argument) << n;
    }
}

} // namespace
