#include "model/CurvatureComb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

#include "model/DesignGeneration.h"
#include "model/PatchTables.h"
#include "model/Tessellation.h"

namespace {

// One patch's part of a curve: its edge at the column parameter v, run along u from one end to the other.
struct CurveSpan {
    uint32_t patch;
    double v;
    double uFrom;
    double uTo;
};

constexpr uint32_t kRimPatch = kBodyFirstPatch;
constexpr uint32_t kUpperBodyPatch = kBodyFirstPatch + 4;
constexpr uint32_t kKnobPatch = kLidFirstPatch;
constexpr uint32_t kLidPatch = kLidFirstPatch + 4;
constexpr uint32_t kHandleLowerPatch = kHandleFirstPatch + 2;
constexpr uint32_t kSpoutTipPatch = kSpoutFirstPatch + 2;

// Each patch's rows run along its part from u = 0; the profile climbs against them.
constexpr CurveSpan kProfile[] = {{kBottomFirstPatch, 0.0, 1.0, 0.0}, {kUpperBodyPatch, 0.0, 1.0, 0.0},
                                  {kRimPatch, 0.0, 1.0, 0.0},         {kLidPatch, 0.0, 1.0, 0.0},
                                  {kKnobPatch, 0.0, 1.0, 0.0}};
// The handle's outer side is its last column, the spout's upper side its first.
constexpr CurveSpan kHandle[] = {{kHandleFirstPatch, 1.0, 0.0, 1.0}, {kHandleLowerPatch, 1.0, 0.0, 1.0}};
constexpr CurveSpan kSpout[] = {{kSpoutFirstPatch, 0.0, 0.0, 1.0}, {kSpoutTipPatch, 0.0, 0.0, 1.0}};

// The plane the curves lie in is y = 0; its normal orients their signed curvature.
constexpr Vector3d kPlaneNormal{0.0, 1.0, 0.0};
// A curve whose speed is below this has no tangent there: its tooth stays at the curve.
constexpr double kSmallestSpeed = 1e-12;

// A point of a curve and its curvature, signed about the plane's normal.
struct CurvePoint {
    Vector3d position{};
    Vector3d centreward{}; // unit, in the plane: towards the centre of curvature where the curvature is > 0
    double curvature = 0.0;
};

CurvePoint curvePoint(const DesignGeneration& generation, const CurveSpan& span, double along)
{
    const double u = span.uFrom + (span.uTo - span.uFrom) * along;
    const SurfaceSample sample = generation.sampleAt(span.patch, u, span.v);
    CurvePoint point;
    point.position = sample.position;
    const double speed = length(sample.alongRow);
    if (speed < kSmallestSpeed) {
        return point;
    }
    // Reversing the direction of travel flips both the tangent and the curvature's sign: the
    // centreward direction, the product of the two, stays.
    const double direction = span.uTo > span.uFrom ? 1.0 : -1.0;
    const Vector3d tangent = scale(sample.alongRow, direction / speed);
    point.centreward = cross(kPlaneNormal, tangent);
    point.curvature = direction * dot(cross(sample.alongRow, sample.secondRow), kPlaneNormal) / (speed * speed * speed);
    return point;
}

template <std::size_t N>
std::vector<CurvePoint> curvePoints(const DesignGeneration& generation, const CurveSpan (&spans)[N])
{
    std::vector<CurvePoint> points;
    for (const CurveSpan& span : spans) {
        for (uint32_t k = 0; k < kGridSize; ++k) {
            points.push_back(curvePoint(generation, span, static_cast<double>(k) / (kGridSize - 1)));
        }
    }
    return points;
}

double teapotHeight(const DesignGeneration& generation)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Vertex& vertex : generation.surfaceVertices()) {
        low = std::min(low, static_cast<double>(vertex.pos[2]));
        high = std::max(high, static_cast<double>(vertex.pos[2]));
    }
    return high > low ? high - low : 0.0;
}

double percentileCurvature(const std::vector<std::vector<CurvePoint>>& curves)
{
    std::vector<double> magnitudes;
    for (const std::vector<CurvePoint>& curve : curves) {
        std::transform(curve.begin(), curve.end(), std::back_inserter(magnitudes),
                       [](const CurvePoint& point) { return std::abs(point.curvature); });
    }
    const auto rank =
        static_cast<std::ptrdiff_t>(CurvatureComb::kPercentile * static_cast<double>(magnitudes.size() - 1));
    std::nth_element(magnitudes.begin(), magnitudes.begin() + rank, magnitudes.end());
    return magnitudes[static_cast<std::size_t>(rank)];
}

Comb combOf(const std::vector<CurvePoint>& curve, double lengthPerCurvature, double longestTooth)
{
    Comb comb;
    for (const CurvePoint& point : curve) {
        const double toothLength = lengthPerCurvature * point.curvature;
        CombTooth tooth;
        tooth.base = point.position;
        tooth.clipped = std::abs(toothLength) > longestTooth;
        // Teeth stand on the convex side, away from the centre of curvature.
        tooth.tip = add(point.position, scale(point.centreward, -std::clamp(toothLength, -longestTooth, longestTooth)));
        comb.teeth.push_back(tooth);
        comb.outline.push_back(tooth.tip);
    }
    return comb;
}

} // namespace

CurvatureComb CurvatureComb::of(const DesignGeneration& generation)
{
    const std::vector<std::vector<CurvePoint>> curves{curvePoints(generation, kProfile),
                                                      curvePoints(generation, kHandle),
                                                      curvePoints(generation, kSpout)};
    const double percentile = percentileCurvature(curves);
    const double percentileTooth = kPercentileTooth * teapotHeight(generation);
    CurvatureComb combs;
    combs.lengthPerCurvature = percentile > 0.0 ? percentileTooth / percentile : 0.0;
    combs.longestTooth = kClipFactor * percentileTooth;
    combs.profile = combOf(curves[0], combs.lengthPerCurvature, combs.longestTooth);
    combs.handle = combOf(curves[1], combs.lengthPerCurvature, combs.longestTooth);
    combs.spout = combOf(curves[2], combs.lengthPerCurvature, combs.longestTooth);
    return combs;
}
