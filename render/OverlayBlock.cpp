/*
 * Copies one frame's overlay into the block. Both size checks come before the first store, so a
 * refused overlay leaves the block as it was. The returned counts bound what may be drawn; entries
 * beyond them keep what an earlier write left.
 */
#include "render/OverlayBlock.h"

#include <algorithm>
#include <stdexcept>

namespace {

HandleInstance instanceOf(const OverlayHandle& handle)
{
    switch (handle.look) {
    case HandleLook::Free:
        return {handle.position, OverlayBlock::kFree, 0.0f};
    case HandleLook::Derived:
        return {handle.position, OverlayBlock::kDerived, 1.0f};
    case HandleLook::HighlightedFree:
        return {handle.position, OverlayBlock::kHighlight, 0.0f};
    case HandleLook::HighlightedDerived:
        break;
    }
    // HighlightedDerived breaks out to here, so the function returns on every path.
    return {handle.position, OverlayBlock::kHighlight, 1.0f};
}

} // namespace

OverlayBlock::Counts OverlayBlock::write(const ViewOverlay& overlay, const std::vector<ColouredSegment>& lines)
{
    if (overlay.handles.size() > kMaxHandles || overlay.highlightedCurves.size() > kMaxCurves) {
        throw std::length_error("the view overlay holds more handles or curves than a frame draws");
    }
    if (lines.size() > kMaxSegments) {
        throw std::length_error("the overlay lines hold more segments than a frame draws");
    }
    Counts counts;
    std::copy(lines.begin(), lines.end(), segments);
    counts.segments = static_cast<uint32_t>(lines.size());
    for (const OverlayHandle& handle : overlay.handles) {
        handles[counts.handles++] = instanceOf(handle);
    }
    uint32_t vertex = 0;
    for (const std::array<Point3, kCurvePoints>& curve : overlay.highlightedCurves) {
        for (const Point3& point : curve) {
            lineIndices[counts.lineIndices++] = vertex;
            lineVertices[vertex++] = Vertex{point, kHighlight, {0.0f, 0.0f}};
        }
        // Two curves give 0 1 2 3 R 4 5 6 7 R: ten indices over eight vertices, with R keeping the
        // strips apart.
        lineIndices[counts.lineIndices++] = kRestartIndex;
    }
    return counts;
}
