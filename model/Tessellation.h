#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/PatchTables.h"
#include "model/Vertex.h"

// Every patch is evaluated on a 20 x 20 grid: vertex 400p + 20r + c is grid row r, column c.
constexpr uint32_t kGridSize = 20;
constexpr uint32_t kVerticesPerPatch = kGridSize * kGridSize;
constexpr std::size_t kSurfaceVertexCount = kPatchCount * kVerticesPerPatch;
constexpr std::size_t kControlVertexCount = kPatchIndexCount;
// The grids samplePatches evaluates: from the patch's corners alone to 100 x 100 samples.
constexpr uint32_t kSmallestGridSize = 2;
constexpr uint32_t kLargestGridSize = 100;

// The bottom ring (patches 8-11) leaves the teapot open below; its last grid row is closed by
// a fan around the mean of that row.
constexpr uint32_t kBottomFirstPatch = 8;
constexpr uint32_t kBottomPatchEnd = 12;

// Index of the first vertex of a patch's last grid row, the row the bottom closes on, in a
// surface of gridSize x gridSize samples per patch.
constexpr uint32_t bottomRowStart(uint32_t patch, uint32_t gridSize = kGridSize)
{
    return gridSize * gridSize * patch + (gridSize - 1) * gridSize;
}

// Colours: the surface of patch p is (shade, shade, blue), its control net (shade, 0, blue),
// with shade = p / 28 divided in double.
constexpr float kPatchBlue = 0.8f;
float patchShade(uint32_t patch);

// Cubic Bernstein basis function B(i, t), i in 0..3, in single precision.
float bernstein(int i, float t);

// Evaluates patches first .. last - 1 into surfaceVertices (coloured by patch) and copies their
// control points into controlVertices. The lists must already hold kSurfaceVertexCount and
// kControlVertexCount records; throws std::invalid_argument otherwise or for a bad range.
// The Bernstein weights of the grid parameters are computed once, yet every vertex's sum takes
// exactly the float steps of evaluating B(j, t) * B(i, s) for it anew.
void tessellatePatches(uint32_t first, uint32_t last, std::vector<Vertex>& surfaceVertices,
                       std::vector<Vertex>& controlVertices, const std::vector<Vertex>& controlPoints,
                       const PatchIndexTable& patchIndices);

// Evaluates all 28 patches from their 448 control points (16 per patch, in patchIndices order) on
// a gridSize x gridSize grid, with the float steps of tessellatePatches: vertex
// gridSize² p + gridSize r + c is grid row r, column c of patch p, at s = r / (gridSize - 1) and
// t = c / (gridSize - 1). Throws std::invalid_argument for another number of points or a grid
// outside 2 x 2 .. 100 x 100.
std::vector<Vertex> samplePatches(const std::vector<Vertex>& patchPoints, uint32_t gridSize);
