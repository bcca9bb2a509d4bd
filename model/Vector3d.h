#pragma once

#include <array>
#include <cmath>

// A point or direction in double precision, and the arithmetic the analysis and the view's
// picking share.
using Vector3d = std::array<double, 3>;

inline Vector3d add(const Vector3d& a, const Vector3d& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vector3d subtract(const Vector3d& a, const Vector3d& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vector3d scale(const Vector3d& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline double dot(const Vector3d& a, const Vector3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double length(const Vector3d& a) { return std::sqrt(dot(a, a)); }
inline Vector3d cross(const Vector3d& a, const Vector3d& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
