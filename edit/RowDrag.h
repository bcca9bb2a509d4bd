#pragma once

#include "edit/ViewCamera.h"
#include "model/ControlRow.h"

#include <cstddef>
#include <optional>
#include <vector>

// What a drag keeps from the moment a handle was grabbed.
struct RowGrab {
    RowShape shape;
    Point3 grabbed;
    // Tube: midway between the seams, and the unit direction from the second seam to the first.
    Point3 centre;
    Point3 across;
    // The row's width as drawn: a ring's diameter, a tube's seam distance. The construction may
    // draw a row at another width than the record holds (the rim no wider than the row below), and
    // the grabbed point follows the cursor only when measured against what is drawn.
    float width;
    // The slider's range, in model units.
    float minimum;
    float maximum;

    // The grab of a row's point (an entry into the 448 patch points) within a slider's range.
    static RowGrab of(const ControlRow& row, const std::vector<Vertex>& patchPoints, std::size_t grabbedEntry,
                      float minimum, float maximum);
};

// A drag of one row's width: the grabbed point follows the cursor's ray. A ring row is measured
// from the teapot's axis in the horizontal plane through the grabbed point; a tube row from its
// centre along its width, in the plane through the grabbed point along the width that faces the eye
// most. A row of zero width grows as if the grabbed point were its seam: twice the distance reached.
class RowDrag {
public:
    // Below this sine of the angle between the ray and the plane, the meeting point runs off far
    // faster than the cursor moves: the width holds instead.
    static constexpr double kNearlyParallel = 0.05;
    // A grabbed point this near its centre sits on it: the row has no width to scale.
    static constexpr double kOnCentre = 1e-6;

    explicit RowDrag(const RowGrab& grab);

    // The width that brings the grabbed point under the ray, within the slider's range; the last
    // width when the ray runs nearly parallel to the plane or meets it behind the eye.
    float widthFor(const ViewRay& ray);

    const RowGrab& grab() const { return start; }

    // The width the ray asks for before clamping; nothing where the width holds.
    static std::optional<double> followedWidth(const RowGrab& grab, const ViewRay& ray);

private:
    RowGrab start;
    float held;
};
