#pragma once

#include "model/Matrix4.h"
#include "model/PatchPoints.h"
#include "model/Vector3d.h"

#include <array>
#include <optional>

using Point3d = Vector3d;

// Where a model point shows in the view: pixels from the view's top left corner, and its depth as
// its distance in front of the eye along the line of sight.
struct ScreenPoint {
    double x;
    double y;
    double depth;
};

// The line of sight through a pixel, in model space: from the near plane away from the eye.
struct ViewRay {
    Point3d origin;
    Point3d direction; // unit length
};

// The view's camera as the renderer sets it up (model, view and projection matrices, depth 0 to 1,
// y down) over a view of the given size in pixels: model points to pixels and pixels to rays.
class ViewCamera {
public:
    ViewCamera(const Matrix4& model, const Matrix4& view, const Matrix4& projection, double width, double height);

    // Nothing for a point at or behind the eye.
    std::optional<ScreenPoint> project(const Point3& point) const;
    ViewRay rayThrough(double x, double y) const;

    double width() const { return viewWidth; }
    double height() const { return viewHeight; }

private:
    using Matrix4d = std::array<std::array<double, 4>, 4>;

    Matrix4d toClip;
    Matrix4d fromClip;
    double viewWidth;
    double viewHeight;
};
