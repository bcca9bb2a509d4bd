/*
 * Joins overlay line sets, keeping full-mesh and lighter-mesh segments apart and in order.
 */
#include "model/OverlayLines.h"

void OverlayLines::append(const OverlayLines& more)
{
    segments.insert(segments.end(), more.segments.begin(), more.segments.end());
    lighterSegments.insert(lighterSegments.end(), more.lighterSegments.begin(), more.lighterSegments.end());
}
