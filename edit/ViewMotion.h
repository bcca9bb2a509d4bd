#pragma once

// Mouse input gathered by the drawing panel between two frames, applied once at the next frame.
struct ViewInput {
    // Drag movement in pixels, right and down positive.
    int dragX = 0;
    int dragY = 0;
    // Wheel notches, away from the user (towards the screen) positive.
    float wheelNotches = 0.0f;
    // Back to the start view before the movement above.
    bool reset = false;
};

// How the mouse moves the view: a drag turns it as Control and the arrows do, the wheel moves the
// eye along its line of sight. The eye is given as a multiple of its start distance from the centre.
class ViewMotion {
public:
    // A drag turns the teapot about as fast as the pointer moves: half a degree per pixel.
    static constexpr float kDegreesPerPixel = 0.5f;
    // One notch brings the eye a tenth nearer; the opposite notch takes it back out.
    static constexpr float kEyeScalePerNotch = 0.9f;
    // Nearest eye: the teapot looks about three times its start size and still lies wholly in front
    // of the near plane (over a unit clear of it), at every turn and at the largest slider settings.
    static constexpr float kNearestEyeScale = 0.35f;
    // Farthest eye: the teapot still fills about a sixteenth of the view's height, well inside the far plane.
    static constexpr float kFarthestEyeScale = 4.0f;
    static constexpr float kStartEyeScale = 1.0f;

    // Degrees the view turns for a drag of this many pixels.
    static float dragDegrees(int pixels);

    // The eye after the wheel turned this many notches, kept within the nearest and farthest eye.
    static float eyeScaleAfter(float eyeScale, float notches);
};
