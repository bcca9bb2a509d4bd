#pragma once

#include <array>
#include <cstdint>

// The handle shader's push constants: half a handle's side in normalised device units, so that a
// handle keeps its size on screen however near or far its point is.
struct HandleConstants {
    // A handle's side in pixels: large enough to aim at, small enough not to hide the net.
    static constexpr float kSidePixels = 7.0f;

    std::array<float, 2> halfSize;

    // For a view of this many pixels (a span of 2 normalised units each way).
    static HandleConstants of(uint32_t width, uint32_t height);
};

static_assert(sizeof(HandleConstants) == 8, "HandleConstants matches the shader's push constant block");
