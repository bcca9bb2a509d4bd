#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/CombLines.h"
#include "model/CurvatureComb.h"
#include "model/DesignGeneration.h"

namespace {

// Seams along the profile, by the index of the patch after them: the body's lower and upper rings,
// and the upper ring and the rim.
constexpr std::size_t kTeethPerPatch = kGridSize;
constexpr std::size_t kLowerToUpperBody = 1;
constexpr std::size_t kBodyToRim = 2;

DesignGeneration generationOf(ContinuityClass continuityClass)
{
    TeapotProperties record;
    setAllParts(record, continuityClass, TopDown);
    return DesignGeneration::of(record);
}

// The curvature of the circle through three points of the curve, from positions alone.
double circleCurvature(const Vector3d& a, const Vector3d& b, const Vector3d& c)
{
    const double sides = length(subtract(b, a)) * length(subtract(c, b)) * length(subtract(a, c));
    return 2.0 * length(cross(subtract(b, a), subtract(c, a))) / sides;
}

// How far the outline jumps where two patches of the profile meet: the last tooth of one and the
// first of the next stand on the same point.
double stepAt(const Comb& comb, std::size_t seam)
{
    const CombTooth& before = comb.teeth[seam * kTeethPerPatch - 1];
    const CombTooth& after = comb.teeth[seam * kTeethPerPatch];
    EXPECT_LT(length(subtract(before.base, after.base)), 1e-12);
    return length(subtract(before.tip, after.tip));
}

// The profile's patches from the bottom up, each run from its last row to its first along column 0.
constexpr std::size_t kProfilePatches[] = {8, 4, 0, 24, 20};
// Parameter step of the circle that measures the curvature apart from the comb.
constexpr double kCircleStep = 1e-4;

// Each tooth of the profile stands on the exact curve and is as long as the curve's curvature
// there, one scale for all; the curvature is measured apart from the comb, by the circle through
// three exact points close together.
TEST(CurvatureComb, ToothLengthsFollowTheProfilesCurvatureOnOneScale)
{
    const DesignGeneration generation = DesignGeneration::of(TeapotProperties{});
    const CurvatureComb combs = CurvatureComb::of(generation);
    ASSERT_GT(combs.lengthPerCurvature, 0.0);
    const std::vector<CombTooth>& teeth = combs.profile.teeth;
    ASSERT_EQ(teeth.size(), std::size(kProfilePatches) * kTeethPerPatch);
    for (std::size_t i = 0; i < teeth.size(); ++i) {
        SCOPED_TRACE("tooth " + std::to_string(i));
        const std::size_t patch = kProfilePatches[i / kTeethPerPatch];
        const double u = 1.0 - double(i % kTeethPerPatch) / double(kTeethPerPatch - 1);
        EXPECT_LT(length(subtract(teeth[i].base, generation.sampleAt(patch, u, 0.0).position)), 1e-12);
        const double inside = std::clamp(u, kCircleStep, 1.0 - kCircleStep); // the circle stays on the patch
        const double curvature = circleCurvature(generation.sampleAt(patch, inside - kCircleStep, 0.0).position,
                                                 generation.sampleAt(patch, inside, 0.0).position,
                                                 generation.sampleAt(patch, inside + kCircleStep, 0.0).position);
        const double toothLength = length(subtract(teeth[i].tip, teeth[i].base));
        if (!teeth[i].clipped) {
            EXPECT_NEAR(toothLength, combs.lengthPerCurvature * curvature, 0.01 * toothLength + 1e-5);
        } else {
            EXPECT_GT(combs.lengthPerCurvature * curvature, 0.99 * toothLength);
        }
    }
    ASSERT_EQ(combs.profile.outline.size(), teeth.size());
    for (std::size_t i = 0; i < teeth.size(); ++i) {
        EXPECT_EQ(combs.profile.outline[i], teeth[i].tip);
    }
}

// The scale gives the 95th percentile of the curvatures a fifth of the teapot's height; the sharpest
// bends (the body's lower edge over the bottom) are cut back to twice that, and marked.
TEST(CurvatureComb, ClipsTheSharpestBendsAtTwiceTheScalesTooth)
{
    const DesignGeneration generation = DesignGeneration::of(TeapotProperties{});
    const CurvatureComb combs = CurvatureComb::of(generation);
    std::size_t clipped = 0;
    std::size_t longerThanPercentileTooth = 0;
    std::size_t total = 0;
    for (const Comb* comb : {&combs.profile, &combs.handle, &combs.spout}) {
        for (const CombTooth& tooth : comb->teeth) {
            const double toothLength = length(subtract(tooth.tip, tooth.base));
            EXPECT_LE(toothLength, combs.longestTooth * (1.0 + 1e-12));
            if (tooth.clipped) {
                EXPECT_NEAR(toothLength, combs.longestTooth, 1e-12);
                ++clipped;
            }
            longerThanPercentileTooth += toothLength > combs.longestTooth / 2.0 * (1.0 + 1e-9);
            ++total;
        }
    }
    EXPECT_GT(clipped, 0u);
    // Five in a hundred are longer than the percentile's tooth, give or take the percentile's rank.
    EXPECT_NEAR(double(longerThanPercentileTooth) / double(total), 0.05, 0.01);
}

// In a C1 design the body's rings meet tangent only, their curvatures differ and the outline steps;
// in a C2 design they meet in curvature and it runs on.
TEST(CurvatureComb, TheOutlineStepsAtAG1SeamAndRunsOnAtAG2Seam)
{
    const CurvatureComb c1 = CurvatureComb::of(generationOf(C1));
    const CurvatureComb c2 = CurvatureComb::of(generationOf(C2));
    for (std::size_t seam : {kLowerToUpperBody, kBodyToRim}) {
        SCOPED_TRACE("seam " + std::to_string(seam));
        EXPECT_GT(stepAt(c1.profile, seam), 1e-3 * c1.longestTooth);
        EXPECT_LT(stepAt(c2.profile, seam), 1e-6 * c2.longestTooth);
    }
    EXPECT_GT(stepAt(c1.spout, 1), 1e-3 * c1.longestTooth);
    EXPECT_LT(stepAt(c2.spout, 1), 1e-6 * c2.longestTooth);
    EXPECT_LT(stepAt(c2.handle, 1), 1e-6 * c2.longestTooth);
}

// The lines the view draws over the surface: every tooth from the curve to its tip, a clipped one marked by a bar
// centred on its tip across the tooth, and the outline through the tips in their order; the same
// lines over the lighter mesh, since the combs stand off the surface.
TEST(CurvatureComb, LinesDrawEveryToothTheOutlineAndAMarkOnEachClippedTooth)
{
    const DesignGeneration generation = DesignGeneration::of(TeapotProperties{});
    const CurvatureComb combs = CurvatureComb::of(generation);
    const auto at = [](const Vector3d& point) {
        return std::array<float, 3>{float(point[0]), float(point[1]), float(point[2])};
    };
    std::size_t next = 0;
    const std::vector<ColouredSegment> segments = CombLines::ofComb(combs.profile, combs.longestTooth);
    for (const CombTooth& tooth : combs.profile.teeth) {
        ASSERT_LT(next, segments.size());
        EXPECT_EQ(segments[next].from, at(tooth.base));
        EXPECT_EQ(segments[next].to, at(tooth.tip));
        EXPECT_EQ(segments[next].colour, tooth.clipped ? CombLines::kClippedColour : CombLines::kToothColour);
        EXPECT_EQ(segments[next].overSurface, 1.0f) << "the spout and the handle would hide the teeth";
        ++next;
        if (tooth.clipped) {
            const ColouredSegment& bar = segments[next++];
            const Vector3d from{bar.from[0], bar.from[1], bar.from[2]};
            const Vector3d to{bar.to[0], bar.to[1], bar.to[2]};
            EXPECT_LT(length(subtract(scale(add(from, to), 0.5), tooth.tip)), 1e-5);
            EXPECT_NEAR(dot(subtract(to, from), subtract(tooth.tip, tooth.base)), 0.0, 1e-5);
            EXPECT_NEAR(length(subtract(to, from)), 2.0 * CombLines::kClipBarHalf * combs.longestTooth, 1e-5);
        }
    }
    const std::vector<Vector3d>& outline = combs.profile.outline;
    ASSERT_EQ(segments.size() - next, outline.size() - 1);
    for (std::size_t i = 0; i + 1 < outline.size(); ++i, ++next) {
        EXPECT_EQ(segments[next].from, at(outline[i]));
        EXPECT_EQ(segments[next].to, at(outline[i + 1]));
        EXPECT_EQ(segments[next].colour, CombLines::kOutlineColour);
    }
    const OverlayLines lines = CombLines::of(generation);
    EXPECT_EQ(lines.lighterSegments.size(), lines.segments.size());
    EXPECT_GT(lines.segments.size(), segments.size());
}

} // namespace
