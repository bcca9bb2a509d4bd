/*
 * Builds the view's matrices from plain float arithmetic. The rotation and view matrices start
 * from the identity and fill in columns; the perspective starts from zeros because its last
 * element must stay 0.
 */
#include "model/Matrix4.h"

#include <cmath>

namespace {

Vector3 subtract(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

float dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The vector must not have zero length, which would divide by zero.
Vector3 normalise(const Vector3& v)
{
    const float length = std::sqrt(dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

} // namespace

Matrix4 identityMatrix()
{
    Matrix4 m{};
    for (int i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row r of a times column c of b.
                sum += a[k][r] * b[c][k];
            }
            product[c][r] = sum;
        }
    }
    return product;
}

Matrix4 rotationMatrix(float angle, const Vector3& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    Matrix4 m = identityMatrix();
    // A quarter turn about z (c = 0, s = 1, k = 1) makes this column {0, 1, 0, 0}: x turns to y.
    m[0] = {k * x * x + c, k * x * y + s * z, k * x * z - s * y, 0.0f};
    m[1] = {k * x * y - s * z, k * y * y + c, k * y * z + s * x, 0.0f};
    m[2] = {k * x * z + s * y, k * y * z - s * x, k * z * z + c, 0.0f};
    return m;
}

Matrix4 lookAtMatrix(const Vector3& eye, const Vector3& centre, const Vector3& up)
{
    const Vector3 f = normalise(subtract(centre, eye));
    // `up` must not be parallel to the line of sight, or the cross product is zero.
    const Vector3 s = normalise(cross(f, up));
    const Vector3 u = cross(s, f);
    Matrix4 m = identityMatrix();
    for (int i = 0; i < 3; ++i) {
        m[i][0] = s[i];
        m[i][1] = u[i];
        m[i][2] = -f[i];
    }
    // Moves the eye to the origin.
    m[3][0] = -dot(s, eye);
    m[3][1] = -dot(u, eye);
    m[3][2] = dot(f, eye);
    return m;
}

Matrix4 perspectiveMatrix(float fieldOfView, float aspect, float near, float far)
{
    const float h = std::tan(fieldOfView / 2.0f);
    Matrix4 m{};
    m[0][0] = 1.0f / (aspect * h);
    m[1][1] = -(1.0f / h);
    // With near 1 and far 3 this and m[3][2] are both -1.5: z = -1 gives depth 0, z = -3 gives 3 /
    // 3 = 1.
    m[2][2] = far / (near - far);
    m[2][3] = -1.0f;
    m[3][2] = -(far * near) / (far - near);
    return m;
}
