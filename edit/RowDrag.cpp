/*
 * Turns a cursor ray into a row width: it meets the ray with a plane through the grabbed point and
 * compares how far the meeting point and the grabbed point lie from the centre. RowGrab::of
 * measures the row once, and widthFor sets each ray against that unchanged start rather than the
 * previous result, so rounding does not build up over a drag. A ray that gives no width leaves the
 * last one standing.
 */
#include "edit/RowDrag.h"

#include <algorithm>
#include <cmath>

namespace {

Point3d widen(const Point3& p)
{
    return {p[0], p[1], p[2]};
}

// Where the ray meets the plane through `point` with unit normal `normal`; nothing when it runs
// nearly parallel to the plane or meets it behind its origin.
std::optional<Point3d> meet(const ViewRay& ray, const Point3d& point, const Point3d& normal)
{
    const double along = dot(ray.direction, normal);
    if (std::abs(along) < RowDrag::kNearlyParallel) {
        return std::nullopt;
    }
    const double t = dot(subtract(point, ray.origin), normal) / along;
    if (t < 0.0) {
        return std::nullopt;
    }
    return add(ray.origin, scale(ray.direction, t));
}

// The width scaled by how far the meeting point lies from the centre, against the grabbed point.
double scaledWidth(double width, double grabbedDistance, double reachedDistance)
{
    // Dividing by a distance this small would blow the width up, so the reached distance counts as
    // half the new width. Otherwise a width of 0.8 grabbed at 0.4 and reached at 0.5 becomes 1.0.
    if (grabbedDistance < RowDrag::kOnCentre) {
        return 2.0 * reachedDistance;
    }
    return width * reachedDistance / grabbedDistance;
}

std::optional<double> ringWidth(const RowGrab& grab, const ViewRay& ray)
{
    const Point3d grabbed = widen(grab.grabbed);
    const std::optional<Point3d> reached = meet(ray, grabbed, {0.0, 0.0, 1.0});
    if (!reached) {
        return std::nullopt;
    }
    return scaledWidth(grab.width, std::hypot(grabbed[0], grabbed[1]), std::hypot((*reached)[0], (*reached)[1]));
}

std::optional<double> tubeWidth(const RowGrab& grab, const ViewRay& ray)
{
    const Point3d across = widen(grab.across);
    const Point3d centre = widen(grab.centre);
    const Point3d grabbed = widen(grab.grabbed);
    // Of the planes along the width, the one whose normal is nearest the line of sight.
    const double along = dot(ray.direction, across);
    // Taking away the part along the width leaves a normal square to it, so the plane contains the
    // width's direction. Almost nothing is left when the eye looks along the width, and the caller
    // then gets no width.
    Point3d normal = subtract(ray.direction, scale(across, along));
    const double normalLength = length(normal);
    if (normalLength < RowDrag::kNearlyParallel) {
        return std::nullopt;
    }
    for (double& n : normal) {
        n /= normalLength;
    }
    const std::optional<Point3d> reached = meet(ray, grabbed, normal);
    if (!reached) {
        return std::nullopt;
    }
    return scaledWidth(grab.width, std::abs(dot(subtract(grabbed, centre), across)),
                       std::abs(dot(subtract(*reached, centre), across)));
}

} // namespace

RowGrab RowGrab::of(const ControlRow& row, const std::vector<Vertex>& patchPoints, std::size_t grabbedEntry,
                    float minimum, float maximum)
{
    RowGrab grab{row.shape, patchPoints.at(grabbedEntry).pos, {}, {}, 0.0f, minimum, maximum};
    if (row.shape == RowShape::Ring) {
        const Point3& seam = patchPoints.at(row.pointEntries().front()).pos;
        grab.width = 2.0f * std::hypot(seam[0], seam[1]);
        return grab;
    }
    const auto [first, second] = row.seams(patchPoints);
    const Point3 difference{first[0] - second[0], first[1] - second[1], first[2] - second[2]};
    grab.width = std::sqrt(difference[0] * difference[0] + difference[1] * difference[1] +
                           difference[2] * difference[2]);
    for (int k = 0; k < 3; ++k) {
        grab.centre[k] = 0.5f * (first[k] + second[k]);
        grab.across[k] = grab.width > 0.0f ? difference[k] / grab.width : 0.0f;
    }
    return grab;
}

// Clamping here gives widthFor a width in range to return even when the first ray misses.
RowDrag::RowDrag(const RowGrab& grab) : start(grab), held(std::clamp(grab.width, grab.minimum, grab.maximum)) {}

std::optional<double> RowDrag::followedWidth(const RowGrab& grab, const ViewRay& ray)
{
    return grab.shape == RowShape::Ring ? ringWidth(grab, ray) : tubeWidth(grab, ray);
}

float RowDrag::widthFor(const ViewRay& ray)
{
    if (const std::optional<double> width = followedWidth(start, ray)) {
        held = std::clamp(static_cast<float>(*width), start.minimum, start.maximum);
    }
    return held;
}
