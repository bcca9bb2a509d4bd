#pragma once

// The straightforward evaluation of the tessellation: every Bernstein weight computed anew for
// every vertex with the power function. tessellatePatches must produce exactly these bits; the
// tests compare against it and the benchmarks time it as the baseline.

#include <array>
#include <cstdint>
#include <vector>

#include "model/PatchTables.h"
#include "model/Tessellation.h"
#include "model/Vertex.h"

inline void tessellatePatchesDirect(uint32_t first, uint32_t last, std::vector<Vertex>& surfaceVertices,
                                    std::vector<Vertex>& controlVertices,
                                    const std::vector<Vertex>& controlPoints,
                                    const PatchIndexTable& indices)
{
    for (uint32_t p = first; p < last; ++p) {
        std::array<Vertex, kPointsPerPatch> points{};
        for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
            points[k] = controlPoints[indices[kPointsPerPatch * p + k] - 1];
            controlVertices[kPointsPerPatch * p + k] = points[k];
        }
        const float shade = static_cast<float>(static_cast<double>(p) / 28.0);
        for (uint32_t r = 0; r < kGridSize; ++r) {
            for (uint32_t c = 0; c < kGridSize; ++c) {
                const float s = static_cast<float>(static_cast<double>(r) / 19.0);
                const float t = static_cast<float>(static_cast<double>(c) / 19.0);
                std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
                for (int i = 0; i < 4; ++i) {
                    for (int j = 0; j < 4; ++j) {
                        const float w = bernstein(j, t) * bernstein(i, s);
                        for (int axis = 0; axis < 3; ++axis) {
                            sum[axis] += w * points[4 * i + j].pos[axis];
                        }
                    }
                }
                surfaceVertices[kVerticesPerPatch * p + kGridSize * r + c] =
                    Vertex{sum, {shade, shade, 0.8f}, {0.0f, 0.0f}};
            }
        }
    }
}
