/*
 * Blends the curvature colours linearly and hands the same three colours to the shader.
 */
#include "render/SurfaceMode.h"

#include <algorithm>

Colour DivergingScale::colourAt(float value)
{
    const float v = std::clamp(value, -1.0f, 1.0f);
    const Colour& end = v < 0.0f ? kNegative : kPositive;
    const float weight = v < 0.0f ? -v : v;
    Colour colour{};
    for (std::size_t k = 0; k < colour.size(); ++k) {
        // At -0.5 the weight is 0.5, so red becomes 1 + (0.16 - 1) * 0.5 = 0.58.
        colour[k] = kZero[k] + (end[k] - kZero[k]) * weight;
    }
    return colour;
}

ShadingConstants ShadingConstants::of(SurfaceMode mode)
{
    const auto rgba = [](const Colour& c) { return std::array<float, 4>{c[0], c[1], c[2], 1.0f}; };
    return ShadingConstants{static_cast<int32_t>(mode), {}, rgba(DivergingScale::kNegative),
                            rgba(DivergingScale::kZero), rgba(DivergingScale::kPositive)};
}
