#pragma once

#include <vector>

#include "model/SurfaceAnalysis.h"

// Finds the edges two patches share and measures how well the patches meet there.
class SeamFinder {
public:
    // Samples within this distance coincide.
    static constexpr double kCoincidence = 1e-4;

    // An edge is shared when its samples coincide with another patch's edge samples in the same
    // or the reverse order; an edge collapsed to one point is no seam. Degenerate samples count
    // for the gap only. patchSamples: 400 per patch; sorted by patchA, edgeA, patchB, edgeB.
    static std::vector<Seam> find(const std::vector<SurfaceSample>& patchSamples);

    // The seams ordered worst first: the larger angle, then the larger mean curvature jump.
    static std::vector<Seam> worstFirst(std::vector<Seam> seams);
};
