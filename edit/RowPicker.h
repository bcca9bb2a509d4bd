#pragma once

#include "edit/ViewCamera.h"
#include "model/PatchPoints.h"

#include <cstddef>
#include <optional>
#include <vector>

// A handle on the view: one control point of a row, and which row (an index the caller gives).
struct RowHandle {
    Point3 position;
    int row;
};

// The handle under the cursor and how it was found.
struct PickedHandle {
    std::size_t handle; // index into the handles picked from
    int row;
    double distance; // pixels from the cursor
    double depth;
};

// Finds the handle under the cursor: the nearest within reach on screen; among handles equally
// near (within kTiePixels of the nearest), the one nearest the eye.
class RowPicker {
public:
    static constexpr double kReachPixels = 8.0;
    // Points a row shares on screen (its back and front, or a ring shrunk to the axis) project to
    // pixels a rounding apart: such handles count as equally near.
    static constexpr double kTiePixels = 0.25;

    static std::optional<PickedHandle> pick(const std::vector<RowHandle>& handles, const ViewCamera& camera, double x,
                                            double y);
};
