#include "model/Tessellation.h"

#include <algorithm>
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

// Grid parameter k / (gridSize - 1), divided in double and rounded to float.
float gridParameter(uint32_t k, uint32_t gridSize)
{
    return static_cast<float>(static_cast<double>(k) / static_cast<double>(gridSize - 1));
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

// weights[i][k] = B(i, k / (gridSize - 1)): the same values every vertex would compute, computed once.
using BernsteinTable = std::array<std::vector<float>, kDegree + 1>;

// One coordinate axis per array, one control point per element, so the row loop vectorises.
using PatchPoints = std::array<std::array<float, kPointsPerPatch>, 3>;

// Positions of one grid row, one axis per array, one grid column per element. A local array of
// the largest row rather than heap memory: the compiler then knows it aliases no weight, and the
// row loop vectorises.
using GridRow = std::array<std::array<float, kLargestGridSize>, 3>;

BernsteinTable makeBernsteinTable(uint32_t gridSize)
{
    if (gridSize < kSmallestGridSize || gridSize > kLargestGridSize) {
        throw std::invalid_argument("samplePatches: grid size out of range");
    }
    BernsteinTable table;
    for (int i = 0; i <= kDegree; ++i) {
        table[i].resize(gridSize);
        for (uint32_t k = 0; k < gridSize; ++k) {
            table[i][k] = bernstein(i, gridParameter(k, gridSize));
        }
    }
    return table;
}

PatchPoints positionsByAxis(const Vertex* patchPoints)
{
    PatchPoints points{};
    for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            points[axis][k] = patchPoints[k].pos[axis];
        }
    }
    return points;
}

// Copies the patch's control points into controlVertices and returns their positions by axis.
PatchPoints gatherPatchPoints(uint32_t patch, std::vector<Vertex>& controlVertices,
                              const std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
        controlVertices[kPointsPerPatch * patch + k] = controlPoints[patchIndices[kPointsPerPatch * patch + k] - 1];
    }
    return positionsByAxis(&controlVertices[kPointsPerPatch * patch]);
}

// Every vertex of row r sums w * P[4i + j] over i = 0..3 and inside it j = 0..3, with
// w = B(j, t) * B(i, s): the order of the float operations of a vertex is fixed, only the
// vertices of the row are worked on side by side.
void evaluateGridRow(const BernsteinTable& weights, uint32_t r, const PatchPoints& points, GridRow& row)
{
    const std::size_t gridSize = weights[0].size();
    for (std::array<float, kLargestGridSize>& axis : row) {
        std::fill_n(axis.begin(), gridSize, 0.0f);
    }
    for (int i = 0; i <= kDegree; ++i) {
        const float rowWeight = weights[i][r];
        for (int j = 0; j <= kDegree; ++j) {
            const std::size_t k = 4 * i + j;
            const float* const columnWeights = weights[j].data();
            for (std::size_t c = 0; c < gridSize; ++c) {
                const float w = columnWeights[c] * rowWeight;
                row[0][c] += w * points[0][k];
                row[1][c] += w * points[1][k];
                row[2][c] += w * points[2][k];
            }
        }
    }
}

// The patch's grid, row after row, into gridSize x gridSize vertices from `out` on.
void evaluatePatch(const BernsteinTable& weights, const PatchPoints& points, uint32_t patch, Vertex* out)
{
    const auto gridSize = static_cast<uint32_t>(weights[0].size());
    const std::array<float, 3> color{patchShade(patch), patchShade(patch), kPatchBlue};
    GridRow row;
    for (uint32_t r = 0; r < gridSize; ++r, out += gridSize) {
        evaluateGridRow(weights, r, points, row);
        for (uint32_t c = 0; c < gridSize; ++c) {
            out[c] = Vertex{{row[0][c], row[1][c], row[2][c]}, color, {0.0f, 0.0f}};
        }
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
    static const BernsteinTable weights = makeBernsteinTable(kGridSize);

    for (uint32_t p = first; p < last; ++p) {
        const PatchPoints points = gatherPatchPoints(p, controlVertices, controlPoints, patchIndices);
        evaluatePatch(weights, points, p, &surfaceVertices[kVerticesPerPatch * p]);
    }
}

std::vector<Vertex> samplePatches(const std::vector<Vertex>& patchPoints, uint32_t gridSize)
{
    if (patchPoints.size() != kControlVertexCount) {
        throw std::invalid_argument("samplePatches: needs the 448 patch points");
    }
    const BernsteinTable weights = makeBernsteinTable(gridSize);
    const std::size_t perPatch = std::size_t{gridSize} * gridSize;
    std::vector<Vertex> vertices(kPatchCount * perPatch);
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        evaluatePatch(weights, positionsByAxis(&patchPoints[kPointsPerPatch * p]), p, &vertices[perPatch * p]);
    }
    return vertices;
}
