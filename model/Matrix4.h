#pragma once

#include <array>

// Column-major 4x4 float matrix acting on column vectors: element [c][r] is column c, row r.
using Matrix4 = std::array<std::array<float, 4>, 4>;

// A direction or a point in single precision, as the view's matrices take them.
using Vector3 = std::array<float, 3>;

Matrix4 identityMatrix();
// a · b: b acts first.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// Right-handed rotation by the angle (radians) about the unit axis.
Matrix4 rotationMatrix(float angle, const Vector3& axis);
// Right-handed view from the eye towards the centre, with the up direction upwards.
Matrix4 lookAtMatrix(const Vector3& eye, const Vector3& centre, const Vector3& up);
// Right-handed perspective with depth from 0 to 1 and Vulkan's downward clip-space y; the field of
// view is vertical, in radians.
Matrix4 perspectiveMatrix(float fieldOfView, float aspect, float near, float far);
