/*
 * Turns and zooms accumulate in two angles and an eye scale, and the matrices are computed afresh
 * from these whenever asked for. Keys and self-rotation come in through turn, the mouse through
 * move, and both wrap angles with turnAngle. Picking's camera is built from the same matrices as
 * drawing.
 */
#include "edit/OrbitCamera.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStandUpright = -1.5707964f; // -90 degrees about x: the model's z-up data stands in y-up space
constexpr float kFullTurn = 360.0f;
constexpr float kFieldOfView = 0.7853982f;
constexpr float kNear = 0.1f;
constexpr float kFar = 100.0f;
constexpr Vector3 kEye{10.0f, 10.0f, 10.0f};
constexpr Vector3 kCentre{0.0f, 0.0f, 0.0f};
constexpr Vector3 kViewUp{0.0f, 1.0f, 0.0f};

} // namespace

// fmod keeps the sign of its first operand: 350 + 20 gives 10, and -350 - 20 gives -10.
float OrbitCamera::turnAngle(float angle, float step)
{
    // Kept in float so that steps below a degree add up.
    return std::fmod(angle + step, kFullTurn);
}

void OrbitCamera::turn(float step, TurnDirection direction, bool rotateEnabled)
{
    switch (direction) {
    case TurnDirection::Left:
        rotationY = turnAngle(rotationY, -step);
        break;
    case TurnDirection::Right:
        rotationY = turnAngle(rotationY, step);
        break;
    case TurnDirection::Up:
        rotationZ = turnAngle(rotationZ, step);
        break;
    case TurnDirection::Down:
        rotationZ = turnAngle(rotationZ, -step);
        break;
    default:
        rotationY = turnAngle(rotationY, rotateEnabled ? step : 0.0f);
        break;
    }
}

void OrbitCamera::move(const ViewInput& input)
{
    // The reset replaces the whole object, so it must precede this frame's drag and wheel or it
    // would discard them.
    if (input.reset) {
        *this = OrbitCamera{};
    }
    // Sideways like Control with Left and Right, up and down like Control with Up and Down.
    rotationY = turnAngle(rotationY, ViewMotion::dragDegrees(input.dragX));
    rotationZ = turnAngle(rotationZ, -ViewMotion::dragDegrees(input.dragY));
    eyeScale = ViewMotion::eyeScaleAfter(eyeScale, input.wheelNotches);
}

ViewMatrices OrbitCamera::matrices(uint32_t width, uint32_t height) const
{
    ViewMatrices matrices;
    // Rotations do not commute, so the order of these factors decides what each angle turns about.
    matrices.model = multiply(multiply(rotationMatrix(rotationY * kDegreesToRadians, {0.0f, 1.0f, 0.0f}),
                                       rotationMatrix(rotationZ * kDegreesToRadians, {0.0f, 0.0f, 1.0f})),
                              rotationMatrix(kStandUpright, {1.0f, 0.0f, 0.0f}));
    // The centre is the origin, so scaling the eye keeps its direction: a scale of 0.5 puts it at
    // (5, 5, 5).
    const Vector3 eye{kEye[0] * eyeScale, kEye[1] * eyeScale, kEye[2] * eyeScale};
    matrices.view = lookAtMatrix(eye, kCentre, kViewUp);
    // The casts avoid integer division, which would make 1920 by 1080 an aspect of 1. The height
    // must not be zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    matrices.proj = perspectiveMatrix(kFieldOfView, aspect, kNear, kFar);
    return matrices;
}

ViewCamera OrbitCamera::viewCamera(uint32_t width, uint32_t height) const
{
    const ViewMatrices view = matrices(width, height);
    return ViewCamera(view.model, view.view, view.proj, width, height);
}
