#pragma once

#include "model/Vertex.h"

#include <assimp/types.h>

#include <cstdint>
#include <vector>

// Smooth normals of a triangle list: a vertex gets the sum of the area normals of every triangle
// that uses it, as a unit vector. The patches' grid vertices are shared by their triangles, so the
// surface shades smoothly within each patch.
class SmoothNormals {
public:
    // Given where a normal has no direction (a vertex touched only by degenerate triangles, or by
    // none): the model's up axis.
    static constexpr ai_real kFallback[3] = {0.0f, 0.0f, 1.0f};

    // One unit normal per vertex; index entries beyond the last whole triangle count for nothing.
    static std::vector<aiVector3D> compute(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
};
