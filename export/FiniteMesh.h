#pragma once

#include "model/Vertex.h"

#include <vector>

// No file is written from a mesh that a reader could not place: every coordinate must be a finite number.
class FiniteMesh {
public:
    // Throws std::runtime_error naming the first vertex with a coordinate that is infinite or not a number.
    static void require(const std::vector<Vertex>& vertices);
};
