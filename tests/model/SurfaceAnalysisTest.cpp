#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/SeamFinder.h"
#include "model/SurfaceAnalysis.h"
#include "model/TeapotMeshGenerator.h"

// Failures name the class.
void PrintTo(SeamClass seamClass, std::ostream* out) { *out << SeamFinder::className(seamClass); }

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

// Where a seam lies, for a design's expected classes: between the rings of a part (a shared row)
// or around one ring (a shared column).
enum Place { LidInRim, RimOnBody, BodyRings, HandleRings, SpoutRings, LidRings, AroundARing, kPlaceCount };
constexpr std::array<const char*, kPlaceCount> kPlaceNames{"lid in rim",   "rim on body", "body rings", "handle rings",
                                                           "spout rings", "lid rings",   "around a ring"};

Place placeOf(const Seam& seam)
{
    if (seam.edgeA >= 2 && seam.edgeB >= 2) {
        return AroundARing;
    }
    if (seam.patchA < 4) {
        return seam.patchB >= kLidFirstPatch ? LidInRim : RimOnBody;
    }
    return seam.patchA < kHandleFirstPatch  ? BodyRings
           : seam.patchA < kSpoutFirstPatch ? HandleRings
           : seam.patchA < kLidFirstPatch   ? SpoutRings
                                            : LidRings;
}

// The class that a seam's largest measures call for.
SeamClass classOfMeasures(const Seam& seam)
{
    if (seam.gap > SeamFinder::kCoincidence) {
        return SeamClass::Gap;
    }
    if (seam.angleDegrees > SeamFinder::kAngleTolerance) {
        return SeamClass::G0;
    }
    return seam.acrossJump > SeamFinder::kCurvatureTolerance ? SeamClass::G1 : SeamClass::G2;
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
    // There the tangents (1, 0, 1) and (0, 1, 1) are skew. The saddle does not bend along the first;
    // along their sum and their difference it bends by 2M / I with M = 1 / sqrt 3.
    EXPECT_NEAR(corner.normalCurvature({1.0, 0.0, 1.0}), 0.0, 1e-6);
    EXPECT_NEAR(corner.normalCurvature({1.0, 1.0, 2.0}), 1.0 / (3.0 * std::sqrt(3.0)), 1e-6);
    EXPECT_NEAR(corner.normalCurvature({-1.0, 1.0, 0.0}), -1.0 / std::sqrt(3.0), 1e-6);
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
        kinkTheBody(record);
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

// Worst first: the worse class, then the larger angle, and among equal angles the larger
// curvature jump.
TEST(SurfaceAnalysisTest, WorstSeamFirst)
{
    std::vector<Seam> seams{{0, 0, 1, 0, 0.0, 1.0, 0.5}, {0, 1, 1, 1, 0.0, 14.0, 0.1},
                            {0, 2, 1, 2, 0.0, 1.0 + 1e-6, 0.9}, {0, 3, 1, 3, 0.02, 0.0, 0.0}};
    for (Seam& seam : seams) {
        seam.seamClass = SeamFinder::classify(seam.gap, seam.angleDegrees, 2.0 * seam.meanJump);
    }
    const std::vector<Seam> ordered = SeamFinder::worstFirst(seams);
    EXPECT_EQ(ordered[0].edgeA, 3u);
    EXPECT_EQ(ordered[1].edgeA, 1u);
    EXPECT_EQ(ordered[2].edgeA, 2u);
    EXPECT_EQ(ordered[3].edgeA, 0u);
}

// Every seam's class is the one its largest measures call for, and the worst of its samples'.
// Where the construction is C2 throughout, only the lid's crease in the rim is not G2.
TEST(SurfaceAnalysisTest, SeamClassesFollowTheMeasures)
{
    constexpr SeamClass G2 = SeamClass::G2, G1 = SeamClass::G1, G0 = SeamClass::G0;
    struct Case {
        const char* name;
        std::function<void(TeapotProperties&)> design;
        std::array<SeamClass, kPlaceCount> expected; // by Place
    };
    const Case cases[] = {
        {"all C2", [](TeapotProperties& r) { setAllParts(r, C2, Center); }, {G0, G2, G2, G2, G2, G2, G2}},
        {"all C2 top down", [](TeapotProperties& r) { setAllParts(r, C2, TopDown); }, {G0, G2, G2, G2, G2, G2, G2}},
        {"all C2 bottom up", [](TeapotProperties& r) { setAllParts(r, C2, BottomUp); }, {G0, G2, G2, G2, G2, G2, G2}},
        {"all C1", [](TeapotProperties& r) { setAllParts(r, C1, Center); }, {G0, G1, G1, G1, G1, G1, G2}},
        {"body in C0",
         [](TeapotProperties& r) {
             setAllParts(r, C2, TopDown);
             setPart(r, TeapotPart::Body, C0, TopDown);
             kinkTheBody(r);
         },
         {G0, G0, G0, G2, G2, G2, G2}},
        // The built-in teapot: its handle's rings meet at 10 degrees, its spout's at 1.5 (both C0).
        {"built in", [](TeapotProperties&) {}, {G0, G1, G1, G0, G0, G1, G2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeapotProperties record;
        c.design(record);
        const SurfaceAnalysis analysis = analysisOf(record);
        ASSERT_EQ(analysis.seams.size(), 48u);
        for (const Seam& seam : analysis.seams) {
            const Place place = placeOf(seam);
            SCOPED_TRACE(std::string(kPlaceNames[place]) + ": patches " + std::to_string(seam.patchA) + ", " +
                         std::to_string(seam.patchB));
            EXPECT_EQ(seam.seamClass, c.expected[place]);
            EXPECT_EQ(seam.seamClass, classOfMeasures(seam));
            EXPECT_EQ(seam.seamClass, *std::max_element(seam.sampleClasses.begin(), seam.sampleClasses.end()));
            if (seam.seamClass == G0) {
                EXPECT_GT(seam.angleDegrees, 1.0);
            }
            // Where the normals agree, so does the normal curvature along the seam: the mean
            // curvature jumps by half as much as the normal curvature across it.
            if (seam.seamClass != G0) {
                EXPECT_NEAR(seam.acrossJump, 2.0 * seam.meanJump, 1e-6 * (1.0 + seam.acrossJump));
            }
        }
    }
}

// Edges moved apart by hand pair as gaps while all their samples stay within reach, each sample
// classed by itself: upper body patch 5 moved whole, or only its corner on rim patch 1 and body
// patch 4, where the far ends of those two seams still meet as before.
TEST(SurfaceAnalysisTest, EdgesMovedApartPairAsGaps)
{
    constexpr uint32_t kMoved = 5;
    constexpr uint32_t kLast = kGridSize - 1;
    TeapotProperties record;
    setAllParts(record, C2, Center);
    const std::vector<Vertex> intact = constructPatchPoints(record);
    const SurfaceAnalysis before = SurfaceAnalysis::analyse(intact);
    const auto touches = [](const Seam& seam) { return seam.patchA == kMoved || seam.patchB == kMoved; };
    // Patch 5's edges 0 (row 0) and 2 (column 0) hold its first control point.
    const auto throughCorner = [](const Seam& seam) { return seam.patchB == kMoved && seam.edgeB % 2 == 0; };
    ASSERT_EQ(std::count_if(before.seams.begin(), before.seams.end(), touches), 4);
    ASSERT_EQ(std::count_if(before.seams.begin(), before.seams.end(), throughCorner), 2);

    struct Case {
        const char* name;
        float shift; // along x
        bool cornerOnly;
    };
    const Case cases[] = {{"patch by 0.01", 0.01f, false},
                          {"patch by 0.049", 0.049f, false},
                          {"patch by 0.06", 0.06f, false},
                          {"corner by 0.01", 0.01f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vertex> moved = intact;
        for (std::size_t k = 0; k < (c.cornerOnly ? 1 : kPointsPerPatch); ++k) {
            moved[kPointsPerPatch * kMoved + k].pos[0] += c.shift;
        }
        const SurfaceAnalysis after = SurfaceAnalysis::analyse(moved);
        const bool paired = c.shift < SeamFinder::kGapReach;
        std::size_t matched = 0;
        for (const Seam& seam : before.seams) {
            const auto found = std::find_if(after.seams.begin(), after.seams.end(), [&seam](const Seam& s) {
                return std::tie(s.patchA, s.edgeA, s.patchB, s.edgeB) ==
                       std::tie(seam.patchA, seam.edgeA, seam.patchB, seam.edgeB);
            });
            const bool apart = c.cornerOnly ? throughCorner(seam) : touches(seam);
            SCOPED_TRACE("patches " + std::to_string(seam.patchA) + ", " + std::to_string(seam.patchB));
            if (apart && !paired) {
                EXPECT_EQ(found, after.seams.end());
                continue;
            }
            ASSERT_NE(found, after.seams.end());
            ++matched;
            EXPECT_EQ(found->reversed, seam.reversed);
            if (!apart) {
                EXPECT_EQ(found->seamClass, seam.seamClass);
                continue;
            }
            EXPECT_EQ(found->seamClass, SeamClass::Gap);
            EXPECT_NEAR(found->gap, c.shift, 1e-6);
            const uint32_t corner = seam.reversed ? kLast : 0;
            EXPECT_EQ(found->sampleClasses[corner], SeamClass::Gap);
            const uint32_t farEnd = kLast - corner;
            EXPECT_EQ(found->sampleClasses[farEnd], c.cornerOnly ? seam.sampleClasses[farEnd] : SeamClass::Gap);
        }
        EXPECT_EQ(after.seams.size(), matched);
    }
}

// The knob's pole has no normal of its own: where a seam from it creases, the pole's sample takes
// the class of the sample below it. Knob patch 20 meets patch 23 with its column 0, whose row 0 is
// the pole; its inner point (1, 1) tilts the normals along that column without moving it.
TEST(SurfaceAnalysisTest, APoleTakesTheClassOfTheSampleBesideIt)
{
    TeapotProperties record;
    setAllParts(record, C2, Center);
    std::vector<Vertex> points = constructPatchPoints(record);
    const auto knobSeam = [](const SurfaceAnalysis& analysis) {
        const auto found = std::find_if(analysis.seams.begin(), analysis.seams.end(), [](const Seam& seam) {
            return seam.patchA == kLidFirstPatch && seam.edgeA == 2 && seam.patchB == kLidFirstPatch + 3;
        });
        return found == analysis.seams.end() ? Seam{} : *found;
    };
    for (const bool tilted : {false, true}) {
        SCOPED_TRACE(tilted ? "tilted" : "as built");
        if (tilted) {
            points[kPointsPerPatch * kLidFirstPatch + 4 + 1].pos[2] += 0.05f;
        }
        const SurfaceAnalysis analysis = SurfaceAnalysis::analyse(points);
        ASSERT_TRUE(analysis.samples[kVerticesPerPatch * kLidFirstPatch].degenerate);
        const Seam seam = knobSeam(analysis);
        ASSERT_EQ(seam.patchB, kLidFirstPatch + 3);
        EXPECT_EQ(seam.sampleClasses[1], tilted ? SeamClass::G0 : SeamClass::G2);
        EXPECT_EQ(seam.sampleClasses[0], seam.sampleClasses[1]);
    }
}
