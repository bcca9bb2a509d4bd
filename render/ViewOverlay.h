#pragma once

#include "model/PatchPoints.h"

#include <array>
#include <cstdint>
#include <vector>

// How a handle looks: filled where the user sets the row, hollow where continuity derives it, in
// the highlight colour while its row is under the cursor or selected.
enum class HandleLook : uint32_t { Free, Derived, HighlightedFree, HighlightedDerived };

struct OverlayHandle {
    Point3 position;
    HandleLook look;
};

// What the view draws over the teapot for shaping it: the rows' handles and the highlighted row's
// curves (four control points each, one per patch of its ring). Given whole by the shell; empty
// leaves the picture as it is without it.
struct ViewOverlay {
    std::vector<OverlayHandle> handles;
    std::vector<std::array<Point3, 4>> highlightedCurves;
};
