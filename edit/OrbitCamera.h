#pragma once

#include "edit/TurnDirection.h"
#include "edit/ViewCamera.h"
#include "edit/ViewMotion.h"
#include "model/Matrix4.h"

#include <cstdint>

// The model, view and projection matrices of one view.
struct ViewMatrices {
    Matrix4 model;
    Matrix4 view;
    Matrix4 proj;
};

// The view's camera: it orbits the teapot by two angles in degrees (about the vertical, and about
// the world's z axis) and zooms by moving the eye along its line of sight, and it gives the matrices
// that drawing and picking share for a view of a given size.
class OrbitCamera {
public:
    // Degrees per second the view turns while a turn is asked for.
    static constexpr float kTurnRate = 90.0f;

    // Turned by the step in degrees in the direction asked for; with no direction, about the
    // vertical when the view turns by itself, and by nothing otherwise.
    void turn(float step, TurnDirection direction, bool rotateEnabled);
    // The mouse input of one frame: a reset first, then the drag's turn and the wheel's zoom.
    void move(const ViewInput& input);

    // The matrices over a view of width × height pixels.
    ViewMatrices matrices(uint32_t width, uint32_t height) const;
    // Picking's camera over the same view.
    ViewCamera viewCamera(uint32_t width, uint32_t height) const;

    // An angle turned by the step, wrapped into (-360, 360).
    static float turnAngle(float angle, float step);

    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    // The eye's distance from the centre as a multiple of the start distance.
    float eyeScale = ViewMotion::kStartEyeScale;
};
