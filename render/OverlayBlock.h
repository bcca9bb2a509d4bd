#pragma once

#include "model/OverlayLines.h"
#include "model/PatchTables.h"
#include "model/Vertex.h"
#include "render/ViewOverlay.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One handle as the handle pipeline reads it, once per instance: where, its colour, and whether it
// is drawn hollow (1) or filled (0).
struct HandleInstance {
    std::array<float, 3> position;
    std::array<float, 3> colour;
    float hollow;
};

static_assert(sizeof(HandleInstance) == 28, "HandleInstance is seven packed floats");
// The line pipeline reads the model's segments as they are, once per instance.
static_assert(sizeof(ColouredSegment) == 44, "ColouredSegment is eleven packed floats");

// A frame's copy of the view overlay, in one persistently mapped buffer: the handles, then the
// highlighted row's curves as line strips over vertices of their own, and the overlay lines'
// segments.
struct OverlayBlock {
    // Every control point at most once: no row shares a point with another.
    static constexpr std::size_t kMaxHandles = kControlPointCount;
    // Two rows (the one under the cursor and the selected one) of a ring's four patches, four
    // points each, and a restart after each.
    static constexpr std::size_t kMaxCurves = 8;
    static constexpr std::size_t kCurvePoints = 4;
    static constexpr std::size_t kMaxLineIndices = kMaxCurves * (kCurvePoints + 1);
    // The seams of any design (under 60, 19 pieces each) and room for as many more.
    static constexpr std::size_t kMaxSegments = 4096;

    // The highlight: handles and lines of the row under the cursor or selected.
    static constexpr std::array<float, 3> kHighlight{1.0f, 0.75f, 0.0f};
    static constexpr std::array<float, 3> kFree{0.95f, 0.95f, 0.95f};
    // Dimmed beside the free rows' handles, and hollow.
    static constexpr std::array<float, 3> kDerived{0.55f, 0.55f, 0.6f};

    // How much of the block a frame draws.
    struct Counts {
        uint32_t handles = 0;
        uint32_t lineIndices = 0;
        uint32_t segments = 0;
    };

    HandleInstance handles[kMaxHandles];
    Vertex lineVertices[kMaxCurves * kCurvePoints];
    uint32_t lineIndices[kMaxLineIndices];
    ColouredSegment segments[kMaxSegments];

    // Fills the block from the overlay and the segments of the overlay lines; throws
    // std::length_error for more than the block holds.
    Counts write(const ViewOverlay& overlay, const std::vector<ColouredSegment>& lines);
};

static_assert(std::is_trivially_copyable_v<OverlayBlock>, "OverlayBlock is written into GPU memory as bytes");
static_assert(offsetof(OverlayBlock, lineIndices) % sizeof(uint32_t) == 0, "index data must be 4-byte aligned");
static_assert(offsetof(OverlayBlock, segments) % sizeof(float) == 0, "segment data must be 4-byte aligned");
