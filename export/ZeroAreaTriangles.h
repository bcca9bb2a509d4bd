#pragma once

#include "model/Vertex.h"

#include <cstdint>
#include <vector>

// Triangles of no area (two corners in one place: a pole where a patch's side collapses, a
// welded seam) are no part of a surface; strict readers of mesh files count them as faults.
class ZeroAreaTriangles {
public:
    // The triangle list without its triangles of zero area, in the order it had; index entries
    // beyond the last whole triangle are left off too.
    static std::vector<uint32_t> removed(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
};
