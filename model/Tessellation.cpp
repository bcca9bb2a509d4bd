#include "model/Tessellation.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kDegree = 3;

int factorial(int n)
{
    int product = 1;
    for (int k = 2; k <= n; ++k) {
        product *= k;
    }
    return product;
}

// Grid parameter k / 19, divided in double and rounded to float.
float gridParameter(uint32_t k)
{
    return static_cast<float>(static_cast<double>(k) / static_cast<double>(kGridSize - 1));
}

void checkTessellationArguments(uint32_t first, uint32_t last, const std::vector<Vertex>& surfaceVertices,
                                const std::vector<Vertex>& controlVertices,
                                const std::vector<Vertex>& controlPoints)
{
    if (first > last || last > kPatchCount) {
        throw std::invalid_argument("tessellatePatches: patch range out of bounds");
    }
    if (surfaceVertices.size() < kSurfaceVertexCount || controlVertices.size() < kControlVertexCount) {
        throw std::invalid_argument("tessellatePatches: output lists too short");
    }
    if (controlPoints.size() < kControlPointCount) {
        throw std::invalid_argument("tessellatePatches: control point list too short");
    }
}

} // namespace

float patchShade(uint32_t patch)
{
    return static_cast<float>(static_cast<double>(patch) / static_cast<double>(kPatchCount));
}

float bernstein(int i, float t)
{
    const float coefficient = 6.0f / static_cast<float>(factorial(i) * factorial(kDegree - i));
    return std::pow(1.0f - t, static_cast<float>(kDegree - i)) *
           (std::pow(t, static_cast<float>(i)) * coefficient);
}

void tessellatePatches(uint32_t first, uint32_t last, std::vector<Vertex>& surfaceVertices,
                       std::vector<Vertex>& controlVertices, const std::vector<Vertex>& controlPoints,
                       const PatchIndexTable& patchIndices)
{
    checkTessellationArguments(first, last, surfaceVertices, controlVertices, controlPoints);

    for (uint32_t p = first; p < last; ++p) {
        std::array<const Vertex*, kPointsPerPatch> points{};
        for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
            points[k] = &controlPoints[patchIndices[kPointsPerPatch * p + k] - 1];
            controlVertices[kPointsPerPatch * p + k] = *points[k];
        }

        const float shade = patchShade(p);
        for (uint32_t r = 0; r < kGridSize; ++r) {
            const float s = gridParameter(r);
            for (uint32_t c = 0; c < kGridSize; ++c) {
                const float t = gridParameter(c);
                std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
                for (int i = 0; i <= kDegree; ++i) {
                    for (int j = 0; j <= kDegree; ++j) {
                        const float w = bernstein(j, t) * bernstein(i, s);
                        const std::array<float, 3>& pos = points[4 * i + j]->pos;
                        sum[0] += w * pos[0];
                        sum[1] += w * pos[1];
                        sum[2] += w * pos[2];
                    }
                }
                surfaceVertices[kVerticesPerPatch * p + kGridSize * r + c] =
                    Vertex{sum, {shade, shade, 0.8f}, {0.0f, 0.0f}};
            }
        }
    }
}
