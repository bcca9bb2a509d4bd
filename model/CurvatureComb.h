#pragma once

#include <vector>

#include "model/Vector3d.h"

class DesignGeneration;

// One tooth: from the curve at base along the curve's normal in its plane, away from the centre of
// curvature, its length proportional to the curvature there.
struct CombTooth {
    Vector3d base{};
    Vector3d tip{};
    bool clipped = false; // longer than the longest tooth drawn, cut back to it
};

// The teeth of one curve in its order, and the outline through their tips.
struct Comb {
    std::vector<CombTooth> teeth;
    std::vector<Vector3d> outline;
};

// Curvature combs of the curves in the teapot's plane of symmetry (y = 0), from the exact evaluator:
// the profile, the edge at v = 0 that the body, rim and lid share on the spout's side, from the
// bottom over the rim to the knob's pole; the handle's outer curve; the spout's upper curve. Each
// patch's span of a curve gives a tooth at each grid parameter, its ends included, so that a seam
// has a tooth from either side: where the curvature jumps (a G1 seam) the outline steps there.
class CurvatureComb {
public:
    // The tooth that the 95th percentile of the curvatures gets, as a fraction of the teapot's height.
    static constexpr double kPercentileTooth = 0.2;
    static constexpr double kPercentile = 0.95;
    // The longest tooth drawn, as a multiple of the percentile's tooth.
    static constexpr double kClipFactor = 2.0;

    static CurvatureComb of(const DesignGeneration& generation);

    Comb profile;
    Comb handle;
    Comb spout;
    // A tooth's length per unit of curvature, one for all the combs.
    double lengthPerCurvature = 0.0;
    double longestTooth = 0.0;
};
