#pragma once

#include <array>
#include <cstdint>

// The line shader's push constants: one pixel in normalised device units, so that a line keeps its
// width on screen however near or far it is.
struct LineConstants {
    std::array<float, 2> pixel;

    // For a view of this many pixels (a span of 2 normalised units each way).
    static LineConstants of(uint32_t width, uint32_t height);
};

static_assert(sizeof(LineConstants) == 8, "LineConstants matches the shader's push constant block");
