#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/OverlayLines.h"
#include "model/SurfaceAnalysis.h"

class DesignGeneration;

// The seams of a generation as lines on its mesh, each piece in the colour of its class: through
// the mesh's own vertices along the seam's edge, every sample for the full mesh and the kept grid
// lines for the lighter one, so that a line lies on the surface drawn.
class SeamLines {
public:
    // A ribbon's width on screen: visible over the surface without hiding it.
    static constexpr float kWidthPixels = 2.5f;

    // The colour of a class: green G2, yellow G1, red G0, magenta a gap.
    static const std::array<float, 3>& colourOf(SeamClass seamClass);

    // Every seam of the generation; a gap along both of its edges, which do not meet.
    static OverlayLines of(const DesignGeneration& generation);

    // The lines of one seam over the samples at `kept` (ascending, 0 to the last): each piece takes
    // the worst class of the samples it spans.
    static std::vector<ColouredSegment> alongSeam(const Seam& seam, const std::vector<uint32_t>& kept,
                                                  const DesignGeneration& generation);
};
