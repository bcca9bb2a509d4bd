#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/SeamFinder.h"
#include "model/SurfaceAnalysis.h"
#include "model/TeapotMeshGenerator.h"

namespace {

// Control point (i, j) of a test patch: row i, column j.
using NetFunction = std::function<std::array<float, 3>(int i, int j)>;

// Every patch gets the same net; only patch 0 is looked at.
std::vector<Vertex> netOfAllPatches(const NetFunction& point)
{
    std::vector<Vertex> points(kControlVertexCount);
    for (std::size_t p = 0; p < kPatchCount; ++p) {
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                points[kPointsPerPatch * p + 4 * i + j].pos = point(i, j);
            }
        }
    }
    return points;
}

double gridParameter(uint32_t k) { return k / 19.0; }

// The patch points and the analysis of one generation from the record.
SurfaceAnalysis analysisOf(const TeapotProperties& record)
{
    TeapotProperties::instance()->copyFrom(record);
    const std::vector<Vertex> patchPoints = generateSilently().patchPoints;
    TeapotProperties::instance()->copyFrom(TeapotProperties{});
    return SurfaceAnalysis::analyse(patchPoints);
}

// The seams between the body's rings: the last row of one ring's patch on the first row of the next.
std::vector<Seam> bodyRingSeams(const SurfaceAnalysis& analysis)
{
    std::vector<Seam> seams;
    for (const Seam& seam : analysis.seams) {
        if (seam.patchB < kHandleFirstPatch && seam.edgeA == 1 && seam.edgeB == 0 && seam.patchB == seam.patchA + 4) {
            seams.push_back(seam);
        }
    }
    return seams;
}

struct Largest {
    double gap = 0.0;
    double angle = 0.0;
    double meanJump = 0.0;
};

Largest largest(const std::vector<Seam>& seams)
{
    Largest worst;
    for (const Seam& seam : seams) {
        worst.gap = std::max(worst.gap, seam.gap);
        worst.angle = std::max(worst.angle, seam.angleDegrees);
        worst.meanJump = std::max(worst.meanJump, seam.meanJump);
    }
    return worst;
}

} // namespace

// Surfaces whose curvatures are known in closed form, at every sample of the patch.
TEST(SurfaceAnalysisTest, ClosedFormSurfaces)
{
    constexpr float kRadius = 2.0f;
    // The usual cubic quarter circle: inner points at 0.5523 R along the tangents.
    constexpr float kArc = 0.5523f * kRadius;
    const std::array<std::array<float, 2>, 4> quarter{
        {{kRadius, 0.0f}, {kRadius, kArc}, {kArc, kRadius}, {0.0f, kRadius}}};
    struct Case {
        const char* name;
        NetFunction net;
        std::function<double(double s, double t)> gaussian;
        std::function<double(double s, double t)> mean; // of its magnitude where absolute is set
        bool absolute;
        double tolerance;
    };
    const Case cases[] = {
        // A plane with a curved parametrisation: the second derivatives lie in the plane.
        {"plane", [](int i, int j) { return std::array<float, 3>{i + 0.2f * j * j, j + 0.1f * i * i, 0.0f}; },
         [](double, double) { return 0.0; }, [](double, double) { return 0.0; }, false, 1e-12},
        // z = x y over the unit square, exactly bilinear: K = -1/W^4, H = -st/W^3, W^2 = 1 + s^2 + t^2.
        {"saddle", [](int i, int j) { return std::array<float, 3>{i / 3.0f, j / 3.0f, (i / 3.0f) * (j / 3.0f)}; },
         [](double s, double t) { return -1.0 / std::pow(1.0 + s * s + t * t, 2.0); },
         [](double s, double t) { return -s * t / std::pow(1.0 + s * s + t * t, 1.5); }, false, 1e-6},
        // A quarter cylinder of radius R, rows along its axis: K = 0, |H| = 1/2R within the arc's error.
        {"cylinder", [&quarter](int i, int j) { return std::array<float, 3>{quarter[j][0], quarter[j][1], 1.0f * i}; },
         [](double, double) { return 0.0; }, [](double, double) { return 1.0 / (2.0 * kRadius); }, true, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceAnalysis analysis = SurfaceAnalysis::analyse(netOfAllPatches(c.net));
        for (uint32_t r = 0; r < kGridSize; ++r) {
            for (uint32_t col = 0; col < kGridSize; ++col) {
                const SurfaceSample& sample = analysis.samples[kGridSize * r + col];
                const double s = gridParameter(r), t = gridParameter(col);
                ASSERT_FALSE(sample.degenerate);
                EXPECT_NEAR(sample.gaussian, c.gaussian(s, t), 1e-6) << r << "," << col;
                const double mean = c.absolute ? std::abs(sample.mean) : sample.mean;
                EXPECT_NEAR(mean, c.mean(s, t), c.tolerance) << r << "," << col;
                const Vector3d& n = sample.normal;
                const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                EXPECT_NEAR(length, 1.0, 1e-12);
            }
        }
    }
    // The saddle's normal is S_row x S_column: (-t, -s, 1) / W, pointing up.
    const SurfaceAnalysis saddle = SurfaceAnalysis::analyse(netOfAllPatches(cases[1].net));
    const SurfaceSample& corner = saddle.samples[kGridSize * 19 + 19];
    EXPECT_NEAR(corner.normal[0], -1.0 / std::sqrt(3.0), 1e-6);
    EXPECT_NEAR(corner.normal[2], 1.0 / std::sqrt(3.0), 1e-6);
}

// The knob's top row is one point: its samples are degenerate and take the values just inside
// the patch; the surface is convex there, and every value of the default teapot is finite.
TEST(SurfaceAnalysisTest, DefaultTeapotIsFiniteAndItsCollapsedEdgesAreLimits)
{
    const SurfaceAnalysis analysis = analysisOf(TeapotProperties{});
    ASSERT_EQ(analysis.samples.size(), kSurfaceVertexCount + 1);
    for (const SurfaceSample& sample : analysis.samples) {
        for (double value : {sample.normal[0], sample.normal[1], sample.normal[2], sample.gaussian, sample.mean}) {
            ASSERT_TRUE(std::isfinite(value));
        }
    }
    for (uint32_t p = kLidFirstPatch; p < kLidFirstPatch + 4; ++p) {
        for (uint32_t c = 0; c < kGridSize; ++c) {
            const SurfaceSample& top = analysis.samples[kVerticesPerPatch * p + c];
            const SurfaceSample& below = analysis.samples[kVerticesPerPatch * p + kGridSize + c];
            EXPECT_TRUE(top.degenerate);
            EXPECT_FALSE(below.degenerate);
            // The flat top of the knob: the normal points down into the teapot, as just below.
            EXPECT_NEAR(top.normal[2], -1.0, 1e-3);
            EXPECT_NEAR(top.normal[2], below.normal[2], 1e-2);
        }
    }
    // The rim's outer side is convex: H > 0 with the normal pointing in.
    EXPECT_GT(analysis.samples[kVerticesPerPatch * 4 + kGridSize * 10 + 10].mean, 0.0);
    EXPECT_GT(analysis.scaleEnd(Curvature::Mean), 0.0);
    EXPECT_GT(analysis.scaleEnd(Curvature::Gaussian), 0.0);
}

// The lid sits on the rim: four real seams with the lid's crease, and no seam from a collapsed edge.
TEST(SurfaceAnalysisTest, DefaultTeapotSeams)
{
    const SurfaceAnalysis analysis = analysisOf(TeapotProperties{});
    int lidOnRim = 0;
    for (std::size_t i = 0; i < analysis.seams.size(); ++i) {
        const Seam& seam = analysis.seams[i];
        EXPECT_LT(seam.patchA, seam.patchB);
        EXPECT_LE(seam.gap, SeamFinder::kCoincidence);
        EXPECT_GE(seam.angleDegrees, 0.0);
        EXPECT_LE(seam.angleDegrees, 90.0);
        if (i > 0) {
            const Seam& before = analysis.seams[i - 1];
            EXPECT_LT(std::tie(before.patchA, before.edgeA, before.patchB, before.edgeB),
                      std::tie(seam.patchA, seam.edgeA, seam.patchB, seam.edgeB));
        }
        // Row 0 of the knob lies on the axis.
        EXPECT_FALSE(seam.patchB >= kLidFirstPatch && seam.patchB < kLidFirstPatch + 4 && seam.edgeB == 0);
        if (seam.patchA < 4 && seam.edgeA == 0 && seam.patchB == seam.patchA + 24 && seam.edgeB == 1) {
            ++lidOnRim;
            EXPECT_NEAR(seam.angleDegrees, 14.0, 2.0);
        }
    }
    EXPECT_EQ(lidOnRim, 4);
    // The rim's quarters meet their neighbours on both sides, and the body's rings each other.
    EXPECT_EQ(bodyRingSeams(analysis).size(), 8u);
}

// Widths that kink under C0 are smoothed by C1 (no angle) and C2 (no curvature jump either).
TEST(SurfaceAnalysisTest, BodySeamsShowTheContinuityClass)
{
    std::array<Largest, 3> measured{};
    for (ContinuityClass continuity : {C0, C1, C2}) {
        TeapotProperties record;
        setPart(record, TeapotPart::Body, continuity, TopDown);
        const std::array<float, kBodyRowCount> kinked{2.675f, 2.675f, 3.6f, 3.0f, 3.5f, 4.6f, 4.0f, 4.0f, 2.6f, 3.0f};
        for (std::size_t row = 0; row < kBodyRowCount; ++row) {
            record.bodyDeltas[row].store(kinked[row]);
        }
        const std::vector<Seam> seams = bodyRingSeams(analysisOf(record));
        ASSERT_EQ(seams.size(), 8u);
        measured[static_cast<std::size_t>(continuity)] = largest(seams);
    }
    const Largest& c0 = measured[0];
    const Largest& c1 = measured[1];
    const Largest& c2 = measured[2];
    for (const Largest& each : measured) {
        EXPECT_LT(each.gap, 1e-5);
    }
    EXPECT_GT(c0.angle, 1.0);
    EXPECT_LT(c1.angle, 1e-3);
    EXPECT_LT(c2.angle, 1e-3);
    EXPECT_GT(c1.meanJump, 100 * c2.meanJump);
    EXPECT_LT(c2.meanJump, 1e-3);
    EXPECT_GT(c0.meanJump, c2.meanJump);
}

// Worst first: the larger angle, and among equal angles the larger curvature jump.
TEST(SurfaceAnalysisTest, WorstSeamFirst)
{
    const std::vector<Seam> seams{{0, 0, 1, 0, 0.0, 1.0, 0.5}, {0, 1, 1, 1, 0.0, 14.0, 0.1},
                                  {0, 2, 1, 2, 0.0, 1.0 + 1e-6, 0.9}};
    const std::vector<Seam> ordered = SeamFinder::worstFirst(seams);
    EXPECT_EQ(ordered[0].edgeA, 1u);
    EXPECT_EQ(ordered[1].edgeA, 2u);
    EXPECT_EQ(ordered[2].edgeA, 0u);
}
