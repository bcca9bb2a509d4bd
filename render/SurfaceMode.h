#pragma once

#include <array>
#include <cstdint>

// How the surface is coloured: lit as always, zebra stripes of reflected view directions, or a
// curvature map. The values are those the surface shader reads.
enum class SurfaceMode : int32_t { Lit = 0, Zebra = 1, MeanCurvature = 2, GaussianCurvature = 3 };

using Colour = std::array<float, 3>;

// The curvature maps' diverging scale, symmetric about zero: blue for negative values, white for
// zero, red for positive ones, reached at the scale's ends. The shader and the legend share it.
struct DivergingScale {
    static constexpr Colour kNegative{0.16f, 0.32f, 0.86f};
    static constexpr Colour kZero{1.0f, 1.0f, 1.0f};
    static constexpr Colour kPositive{0.86f, 0.16f, 0.16f};

    // The colour of a value in units of the scale's end, clamped to -1..1.
    static Colour colourAt(float value);
};

// The surface shader's push constants: the mode and the scale's three colours (std430 layout).
struct ShadingConstants {
    int32_t mode;
    std::array<float, 3> padding;
    std::array<float, 4> negative;
    std::array<float, 4> zero;
    std::array<float, 4> positive;

    static ShadingConstants of(SurfaceMode mode);
};

static_assert(sizeof(ShadingConstants) == 64, "ShadingConstants matches the shader's push constant block");
