/*
 * Turns mouse movement into view angles and eye distances, keeping no state between calls.
 */
#include "edit/ViewMotion.h"

#include <algorithm>
#include <cmath>

float ViewMotion::dragDegrees(int pixels)
{
    return static_cast<float>(pixels) * kDegreesPerPixel;
}

float ViewMotion::eyeScaleAfter(float eyeScale, float notches)
{
    // Without a turn of the wheel the scale comes back as given, not clamped.
    if (notches == 0.0f) {
        return eyeScale;
    }
    return std::clamp(eyeScale * std::pow(kEyeScalePerNotch, notches), kNearestEyeScale, kFarthestEyeScale);
}
