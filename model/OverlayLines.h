#pragma once

#include <array>
#include <vector>

// One straight piece of an overlay line: its ends, its colour, its width on screen in pixels, and
// whether it is drawn over the surface (1) or, lying on it, hidden where the surface hides it (0).
struct ColouredSegment {
    std::array<float, 3> from;
    std::array<float, 3> to;
    std::array<float, 3> colour;
    float widthPixels;
    float overSurface;
};

// Lines the view draws over the surface: one set over the full mesh, one over the lighter mesh
// drawn while the view moves, so that lines on the surface follow the surface drawn.
struct OverlayLines {
    std::vector<ColouredSegment> segments;
    std::vector<ColouredSegment> lighterSegments;

    // Both sets of `more` after this one's.
    void append(const OverlayLines& more);
};
