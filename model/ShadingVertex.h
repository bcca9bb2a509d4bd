#pragma once

#include <array>
#include <vector>

#include "model/SurfaceAnalysis.h"

// What the analysis modes read of each surface vertex, beside the vertex itself (binding 1):
// the exact unit normal and both curvatures in units of their scale's end. The surface's own
// vertices stay as they are, for the lit picture and the exports.
struct ShadingVertex {
    std::array<float, 3> normal;
    float mean;
    float gaussian;

    // One per surface vertex, in the same order; a scale end of 0 (a flat surface) gives 0.
    static std::vector<ShadingVertex> listOf(const SurfaceAnalysis& analysis);
};

static_assert(sizeof(ShadingVertex) == 20, "ShadingVertex is five packed floats");
