#include "edit/CurvatureProbe.h"
#include "edit/OrbitCamera.h"
#include "model/DesignGeneration.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parameters come back from Newton's steps to within this of the point aimed at.
constexpr double kParameterTolerance = 1e-9;
constexpr double kCurvatureTolerance = 1e-9;

const DesignGeneration& defaultGeneration()
{
    static const DesignGeneration generation = DesignGeneration::of(TeapotProperties{});
    return generation;
}

// A ray onto the patch's point at (u, v) along its normal, from far outside; the normal points
// into the teapot.
ViewRay rayOnto(const DesignGeneration& generation, std::size_t patch, double u, double v)
{
    const SurfaceSample target = generation.sampleAt(patch, u, v);
    return ViewRay{subtract(target.position, scale(target.normal, 20.0)), target.normal};
}

void expectSameCurvatures(const SurfaceSample& probed, const SurfaceSample& exact)
{
    EXPECT_NEAR(probed.mean, exact.mean, kCurvatureTolerance);
    EXPECT_NEAR(probed.gaussian, exact.gaussian, kCurvatureTolerance);
    EXPECT_FALSE(probed.degenerate);
}

struct Aim {
    const char* part;
    std::size_t patch;
    double u, v;
};

// Off the mesh's grid, where the mesh's start is off by a fraction of a cell and Newton's steps must
// find the point; on body, rim, lid, knob, spout and handle, both sides of the plane of symmetry.
const Aim kOffGrid[] = {
    {"Body", 5, 0.42, 0.77},   {"Body", 9, 0.33, 0.61},   {"Body", 2, 0.51, 0.48},  {"Lid", 25, 0.47, 0.29},
    {"Lid", 22, 0.27, 0.52},   {"Spout", 16, 0.45, 0.55}, {"Spout", 17, 0.38, 0.41}, {"Handle", 12, 0.52, 0.47},
    {"Handle", 14, 0.36, 0.53}, {"Handle", 15, 0.57, 0.44},
};

TEST(CurvatureProbe, FindsThePointAimedAtAndGivesItsExactCurvatures)
{
    const DesignGeneration& generation = defaultGeneration();
    for (const Aim& aim : kOffGrid) {
        SCOPED_TRACE(std::string(aim.part) + " patch " + std::to_string(aim.patch));
        const std::optional<ProbePoint> point = CurvatureProbe::probe(generation, rayOnto(generation, aim.patch, aim.u, aim.v));
        ASSERT_TRUE(point);
        ASSERT_FALSE(point->onBottom);
        EXPECT_EQ(point->patch, aim.patch);
        EXPECT_NEAR(point->u, aim.u, kParameterTolerance);
        EXPECT_NEAR(point->v, aim.v, kParameterTolerance);
        expectSameCurvatures(point->sample, generation.sampleAt(aim.patch, aim.u, aim.v));
        EXPECT_EQ(CurvatureProbe::text(*point).rfind(std::string(aim.part) + ", patch " + std::to_string(aim.patch) + " (", 0), 0u)
            << CurvatureProbe::text(*point);
    }
}

// Rays that meet patch 5 a ten-thousandth of its width from either seam, slanting steeply towards the
// neighbouring patch: the point found is on patch 5, where the ray meets it, not held on the seam.
TEST(CurvatureProbe, FindsThePointBesideASeamUnderASlantingRay)
{
    const DesignGeneration& generation = defaultGeneration();
    for (const double v : {0.0003, 0.9997}) {
        SCOPED_TRACE(v);
        const std::size_t patch = 5;
        const std::size_t neighbour = v < 0.5 ? 4 : 6;
        const SurfaceSample target = generation.sampleAt(patch, 0.5, v);
        const Vector3d towardsNeighbour = scale(target.alongColumn, (v < 0.5 ? -1.0 : 1.0) / length(target.alongColumn));
        // 60 degrees off the normal.
        const Vector3d direction = add(scale(target.normal, 0.5), scale(towardsNeighbour, std::sqrt(0.75)));
        const ViewRay ray{subtract(target.position, scale(direction, 20.0)), direction};
        const std::optional<ProbePoint> point = CurvatureProbe::probe(generation, ray);
        ASSERT_TRUE(point);
        EXPECT_EQ(point->patch, patch) << "not patch " << neighbour;
        EXPECT_NEAR(point->u, 0.5, kParameterTolerance);
        EXPECT_NEAR(point->v, v, kParameterTolerance);
    }
}

// At the mesh's own samples the probe reads what the analysis holds for them.
TEST(CurvatureProbe, AtTheGridsSamplesReadsTheAnalysis)
{
    const DesignGeneration& generation = defaultGeneration();
    const SurfaceAnalysis& analysis = generation.analysis();
    struct GridAim {
        std::size_t patch;
        uint32_t row, column;
    };
    const GridAim aims[] = {{5, 8, 15}, {8, 11, 4}, {24, 9, 9}, {16, 10, 10}, {13, 9, 12}, {19, 7, 9}};
    for (const GridAim& aim : aims) {
        SCOPED_TRACE("patch " + std::to_string(aim.patch));
        const double u = aim.row / double(kGridSize - 1);
        const double v = aim.column / double(kGridSize - 1);
        const std::optional<ProbePoint> point = CurvatureProbe::probe(generation, rayOnto(generation, aim.patch, u, v));
        ASSERT_TRUE(point);
        EXPECT_EQ(point->patch, aim.patch);
        expectSameCurvatures(point->sample, analysis.samples[kVerticesPerPatch * aim.patch + kGridSize * aim.row + aim.column]);
    }
}

// The view's own ray through the pixel where a body point shows, in the start view: the probe is back
// at the point, though the pixel's ray first meets the mesh's flat triangle.
TEST(CurvatureProbe, NewtonConvergesFromTheMeshPointUnderTheCamerasRay)
{
    const DesignGeneration& generation = defaultGeneration();
    const ViewCamera camera = OrbitCamera{}.viewCamera(800, 600);
    const SurfaceSample target = generation.sampleAt(4, 0.47, 0.31);
    const std::optional<ScreenPoint> pixel =
        camera.project({float(target.position[0]), float(target.position[1]), float(target.position[2])});
    ASSERT_TRUE(pixel);
    // Through the float point the pixel was found for: the parameters to aim at are its own.
    const ViewRay ray = camera.rayThrough(pixel->x, pixel->y);
    const ProbePoint direct = CurvatureProbe::onPatch(generation, ray, 4, 0.47, 0.31);
    const std::optional<ProbePoint> point = CurvatureProbe::probe(generation, ray);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->patch, 4u);
    EXPECT_NEAR(point->u, direct.u, kParameterTolerance);
    EXPECT_NEAR(point->v, direct.v, kParameterTolerance);
    EXPECT_NEAR(point->u, 0.47, 1e-6);
    EXPECT_NEAR(point->v, 0.31, 1e-6);
    // On the ray: the point found is where the ray meets the exact surface.
    const Vector3d offset = subtract(point->sample.position, ray.origin);
    EXPECT_LT(length(cross(offset, ray.direction)), 1e-9);
}

TEST(CurvatureProbe, NamesTheBottomThePoleAndTheValues)
{
    const DesignGeneration& generation = defaultGeneration();
    const std::optional<ProbePoint> bottom = CurvatureProbe::probe(generation, ViewRay{{0.3, 0.2, -5.0}, {0.0, 0.0, 1.0}});
    ASSERT_TRUE(bottom);
    EXPECT_EQ(CurvatureProbe::text(*bottom), "Bottom (flat)");

    const std::optional<ProbePoint> pole = CurvatureProbe::probe(generation, ViewRay{{0.0, 0.0, 10.0}, {0.0, 0.0, -1.0}});
    ASSERT_TRUE(pole);
    EXPECT_THAT(CurvatureProbe::text(*pole), testing::MatchesRegex(R"(Lid, patch 2[0-3] \(u 0\.00, v [01]\.[0-9][0-9]\): pole)"))
        << CurvatureProbe::text(*pole);

    EXPECT_FALSE(CurvatureProbe::probe(generation, ViewRay{{0.0, 10.0, 10.0}, {0.0, 0.0, 1.0}}));

    ProbePoint point;
    point.patch = 5;
    point.u = 0.42;
    point.v = 0.77;
    // Principal curvatures 0.5125 and 0.5115; a cylinder's second one is zero, a rounding K has no sign; a saddle's radii differ in sign.
    point.sample.mean = 0.512;
    point.sample.gaussian = 0.5125 * 0.5115;
    EXPECT_EQ(CurvatureProbe::text(point), "Body, patch 5 (u 0.42, v 0.77): H 0.512, K 0.262, radii 1.95 / 1.96");
    point.sample.mean = 0.25;
    point.sample.gaussian = -1e-9;
    EXPECT_EQ(CurvatureProbe::text(point), "Body, patch 5 (u 0.42, v 0.77): H 0.250, K 0.000, radii 2.00 / flat");
    point.patch = 13;
    point.sample.mean = 0.0;
    point.sample.gaussian = -4.0;
    EXPECT_EQ(CurvatureProbe::text(point), "Handle, patch 13 (u 0.42, v 0.77): H 0.000, K -4.000, radii 0.50 / -0.50");
}

} // namespace
