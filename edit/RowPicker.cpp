/*
 * Projects the handles to the screen in one pass and chooses among those in reach in a second,
 * because the tie limit depends on the smallest distance, known only once all are projected.
 */
#include "edit/RowPicker.h"

#include <algorithm>
#include <cmath>

std::optional<PickedHandle> RowPicker::pick(const std::vector<RowHandle>& handles, const ViewCamera& camera, double x,
                                            double y)
{
    // Every handle within reach, then the nearest to the eye among those as near as the nearest.
    std::vector<PickedHandle> reached;
    double nearest = kReachPixels;
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const std::optional<ScreenPoint> seen = camera.project(handles[i].position);
        if (!seen) {
            continue;
        }
        const double distance = std::hypot(seen->x - x, seen->y - y);
        if (distance <= kReachPixels) {
            reached.push_back({i, handles[i].row, distance, seen->depth});
            nearest = std::min(nearest, distance);
        }
    }
    std::optional<PickedHandle> best;
    for (const PickedHandle& candidate : reached) {
        // With distances 3.0, 3.2 and 3.4 the limit is 3.25, so the first two compete on depth;
        // equal depths keep the earlier handle.
        if (candidate.distance <= nearest + kTiePixels && (!best || candidate.depth < best->depth)) {
            best = candidate;
        }
    }
    return best;
}
