#pragma once

#include <array>

#include "model/OverlayLines.h"

class DesignGeneration;
struct Comb;

// The curvature combs of a generation as overlay lines: each tooth from the curve to its tip, the
// outline through the tips, and a clipped tooth in a colour of its own with a bar across its tip.
// The combs stand off the surface and are drawn over it, so the lighter mesh drawn while the view
// moves gets the same lines.
class CombLines {
public:
    static constexpr std::array<float, 3> kToothColour{0.35f, 0.75f, 1.0f};
    static constexpr std::array<float, 3> kOutlineColour{0.1f, 0.35f, 1.0f};
    static constexpr std::array<float, 3> kClippedColour{1.0f, 0.5f, 0.0f};
    static constexpr float kToothWidthPixels = 1.5f;
    static constexpr float kOutlineWidthPixels = 2.5f;
    // Half the bar across a clipped tooth's tip, as a fraction of the longest tooth.
    static constexpr double kClipBarHalf = 0.08;

    static OverlayLines of(const DesignGeneration& generation);

    // The lines of one comb, whose longest tooth is `longestTooth` long.
    static std::vector<ColouredSegment> ofComb(const Comb& comb, double longestTooth);
};
