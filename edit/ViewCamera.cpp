/*
 * Maps model points to screen positions and screen positions back to rays in model space. The
 * constructor combines the three matrices into one and inverts it once; project uses the forward
 * matrix and rayThrough the inverse, so the two undo each other. Matrices are indexed column
 * first, then row, and all work is done in double to limit rounding.
 */
#include "edit/ViewCamera.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace {

using Matrix4d = std::array<std::array<double, 4>, 4>;
using Vector4d = std::array<double, 4>;

Matrix4d widen(const Matrix4& m)
{
    Matrix4d wide{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            wide[c][r] = m[c][r];
        }
    }
    return wide;
}

// The right-hand matrix acts on a point first, so the order of arguments matters.
Matrix4d multiply(const Matrix4d& a, const Matrix4d& b)
{
    Matrix4d product{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                product[c][r] += a[k][r] * b[c][k];
            }
        }
    }
    return product;
}

Vector4d apply(const Matrix4d& m, const Vector4d& v)
{
    Vector4d out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r] += m[c][r] * v[c];
        }
    }
    return out;
}

// Gauss-Jordan elimination with partial pivoting, on rows of the row-major copy.
Matrix4d invert(const Matrix4d& m)
{
    // The left half holds the matrix and the right half starts as the identity; the steps that
    // turn the left into the identity turn the right into the inverse.
    double a[4][8]{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c][r];
        }
        a[r][4 + r] = 1.0;
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int r = column + 1; r < 4; ++r) {
            if (std::abs(a[r][column]) > std::abs(a[pivot][column])) {
                pivot = r;
            }
        }
        // The pivot is the largest entry left in the column, so zero here means the whole rest is
        // zero and no inverse exists.
        if (a[pivot][column] == 0.0) {
            throw std::invalid_argument("the view's matrices cannot be inverted");
        }
        for (int k = 0; k < 8; ++k) {
            std::swap(a[column][k], a[pivot][k]);
        }
        // Kept in a variable because the loop overwrites this very entry while later ones still
        // need the old value; the same holds for factor below.
        const double scale = a[column][column];
        for (int k = 0; k < 8; ++k) {
            a[column][k] /= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == column) {
                continue;
            }
            const double factor = a[r][column];
            for (int k = 0; k < 8; ++k) {
                a[r][k] -= factor * a[column][k];
            }
        }
    }
    Matrix4d inverse{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            inverse[c][r] = a[r][4 + c];
        }
    }
    return inverse;
}

Point3d toPoint(const Vector4d& v)
{
    return {v[0] / v[3], v[1] / v[3], v[2] / v[3]};
}

} // namespace

// Members are initialised in the order the class declares them, so toClip must be declared before
// fromClip, which is computed from it. Throws std::invalid_argument if the combined matrix has no
// inverse.
ViewCamera::ViewCamera(const Matrix4& model, const Matrix4& view, const Matrix4& projection, double width,
                       double height)
    : toClip(multiply(widen(projection), multiply(widen(view), widen(model)))),
      fromClip(invert(toClip)),
      viewWidth(width),
      viewHeight(height)
{
}

std::optional<ScreenPoint> ViewCamera::project(const Point3& point) const
{
    const Vector4d clip = apply(toClip, {point[0], point[1], point[2], 1.0});
    // A point level with the eye or behind it has no place on screen; the negated test also turns
    // away NaN.
    if (!(clip[3] > 0.0)) {
        return std::nullopt;
    }
    // In a view 800 wide, clip x 1 with w 2 gives (0.5 + 1) * 0.5 * 800 = 600. The undivided w
    // serves as the depth.
    return ScreenPoint{(clip[0] / clip[3] + 1.0) * 0.5 * viewWidth, (clip[1] / clip[3] + 1.0) * 0.5 * viewHeight,
                       clip[3]};
}

ViewRay ViewCamera::rayThrough(double x, double y) const
{
    const double ndcX = 2.0 * x / viewWidth - 1.0;
    const double ndcY = 2.0 * y / viewHeight - 1.0;
    // Clip depths 0 and 1 give two points under the same pixel, and the ray starts at the first
    // and runs towards the second.
    const Point3d nearPoint = toPoint(apply(fromClip, {ndcX, ndcY, 0.0, 1.0}));
    const Point3d farPoint = toPoint(apply(fromClip, {ndcX, ndcY, 1.0, 1.0}));
    Point3d direction{farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    // RowDrag compares dot products with this direction against a sine, which holds only for unit
    // length.
    for (double& d : direction) {
        d /= length;
    }
    return {nearPoint, direction};
}
