#include "model/CombLines.h"

#include "model/CurvatureComb.h"

namespace {

// The curves lie in y = 0: a clipped tooth's bar runs across it in that plane.
constexpr Vector3d kPlaneNormal{0.0, 1.0, 0.0};
// The combs stand in the plane through the spout and the handle, which hide most of the profile's
// teeth: they are drawn over the surface, as surface modellers draw them.
constexpr float kOverSurface = 1.0f;

std::array<float, 3> toFloat(const Vector3d& point)
{
    return {static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2])};
}

ColouredSegment segment(const Vector3d& from, const Vector3d& to, const std::array<float, 3>& colour, float width)
{
    return {toFloat(from), toFloat(to), colour, width, kOverSurface};
}

// The bar that marks a clipped tooth: across the tooth at its tip, in the curve's plane.
ColouredSegment clipBar(const CombTooth& tooth, double longestTooth)
{
    const Vector3d along = subtract(tooth.tip, tooth.base);
    const Vector3d across = cross(kPlaneNormal, along);
    const double size = length(across);
    const Vector3d half = size > 0.0 ? scale(across, CombLines::kClipBarHalf * longestTooth / size) : Vector3d{};
    return segment(subtract(tooth.tip, half), add(tooth.tip, half), CombLines::kClippedColour,
                   CombLines::kOutlineWidthPixels);
}

} // namespace

std::vector<ColouredSegment> CombLines::ofComb(const Comb& comb, double longestTooth)
{
    std::vector<ColouredSegment> segments;
    for (const CombTooth& tooth : comb.teeth) {
        segments.push_back(
            segment(tooth.base, tooth.tip, tooth.clipped ? kClippedColour : kToothColour, kToothWidthPixels));
        if (tooth.clipped) {
            segments.push_back(clipBar(tooth, longestTooth));
        }
    }
    for (std::size_t i = 0; i + 1 < comb.outline.size(); ++i) {
        segments.push_back(segment(comb.outline[i], comb.outline[i + 1], kOutlineColour, kOutlineWidthPixels));
    }
    return segments;
}

OverlayLines CombLines::of(const DesignGeneration& generation)
{
    const CurvatureComb combs = CurvatureComb::of(generation);
    OverlayLines lines;
    for (const Comb* comb : {&combs.profile, &combs.handle, &combs.spout}) {
        const std::vector<ColouredSegment> more = ofComb(*comb, combs.longestTooth);
        lines.segments.insert(lines.segments.end(), more.begin(), more.end());
    }
    lines.lighterSegments = lines.segments;
    return lines;
}
