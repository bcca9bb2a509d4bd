#pragma once

#include <cstdint>
#include <vector>

#include "model/Tessellation.h"
#include "model/Vertex.h"

// The surface list of a chosen density: every patch sampled on an N x N grid (vertex N²p + Nr + c
// is grid row r, column c of patch p), two triangles per grid cell, and the open bottom closed by
// a fan around the mean of the bottom ring's last grid row (the bottom centre, vertex 28N²).
// At the view's density of 20 the lists are exactly the generation's surface lists.
class SurfaceSampling {
public:
    static constexpr uint32_t kMinDensity = kSmallestGridSize;
    static constexpr uint32_t kMaxDensity = kLargestGridSize;

    struct Surface {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };

    // The surface of the 448 patch points (16 per patch, in patchIndices order) at `density`
    // samples along each patch edge. Throws std::invalid_argument outside kMinDensity..kMaxDensity.
    static Surface sample(const std::vector<Vertex>& patchPoints, uint32_t density);

    // Two triangles per cell between consecutive chosen grid lines of every patch of an N x N
    // grid: (r, c)-(r, c+1)-(r+1, c+1) and (r+1, c+1)-(r+1, c)-(r, c), r+1 and c+1 the next lines.
    static std::vector<uint32_t> gridIndices(const std::vector<uint32_t>& lines, uint32_t density);
    // Every grid line 0 .. density - 1.
    static std::vector<uint32_t> allLines(uint32_t density);

    static uint32_t bottomCentreIndex(uint32_t density);
    // Appends the bottom centre to the 28N² patch vertices and the fan to the indices.
    static void closeBottom(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, uint32_t density);
    static std::size_t bottomFanIndexCount(uint32_t density);
};
