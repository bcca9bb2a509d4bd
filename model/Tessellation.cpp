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

// weights[i][k] = B(i, k / 19): the same values every vertex would compute, computed once.
using BernsteinTable = std::array<std::array<float, kGridSize>, kDegree + 1>;

// One coordinate axis per array, one control point per element, so the row loop vectorises.
using PatchPoints = std::array<std::array<float, kPointsPerPatch>, 3>;

// Positions of one grid row, one axis per array, one grid column per element.
using GridRow = std::array<std::array<float, kGridSize>, 3>;

BernsteinTable makeBernsteinTable()
{
    BernsteinTable table{};
    for (int i = 0; i <= kDegree; ++i) {
        for (uint32_t k = 0; k < kGridSize; ++k) {
            table[i][k] = bernstein(i, gridParameter(k));
        }
    }
    return table;
}

// Copies the patch's control points into controlVertices and returns their positions by axis.
PatchPoints gatherPatchPoints(uint32_t patch, std::vector<Vertex>& controlVertices,
                              const std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    PatchPoints points{};
    for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
        const Vertex& point = controlPoints[patchIndices[kPointsPerPatch * patch + k] - 1];
        controlVertices[kPointsPerPatch * patch + k] = point;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            points[axis][k] = point.pos[axis];
        }
    }
    return points;
}

// Every vertex of row r sums w * P[4i + j] over i = 0..3 and inside it j = 0..3, with
// w = B(j, t) * B(i, s): the order of the float operations of a vertex is fixed, only the
// vertices of the row are worked on side by side.
GridRow evaluateGridRow(const BernsteinTable& weights, uint32_t r, const PatchPoints& points)
{
    GridRow row{};
    for (int i = 0; i <= kDegree; ++i) {
        const float rowWeight = weights[i][r];
        for (int j = 0; j <= kDegree; ++j) {
            const std::size_t k = 4 * i + j;
            for (uint32_t c = 0; c < kGridSize; ++c) {
                const float w = weights[j][c] * rowWeight;
                row[0][c] += w * points[0][k];
                row[1][c] += w * points[1][k];
                row[2][c] += w * points[2][k];
            }
        }
    }
    return row;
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
    static const BernsteinTable weights = makeBernsteinTable();

    for (uint32_t p = first; p < last; ++p) {
        const PatchPoints points = gatherPatchPoints(p, controlVertices, controlPoints, patchIndices);
        const std::array<float, 3> color{patchShade(p), patchShade(p), kPatchBlue};
        for (uint32_t r = 0; r < kGridSize; ++r) {
            const GridRow row = evaluateGridRow(weights, r, points);
            Vertex* const out = &surfaceVertices[kVerticesPerPatch * p + kGridSize * r];
            for (uint32_t c = 0; c < kGridSize; ++c) {
                out[c] = Vertex{{row[0][c], row[1][c], row[2][c]}, color, {0.0f, 0.0f}};
            }
        }
    }
}
