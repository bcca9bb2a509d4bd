/*
 * Stops an export at the first vertex, counted from 0, with a bad position; texture coordinates
 * are not looked at, and an empty mesh passes.
 */
#include "export/FiniteMesh.h"

#include <cmath>
#include <stdexcept>
#include <string>

void FiniteMesh::require(const std::vector<Vertex>& vertices)
{
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        for (const float coordinate : vertices[k].pos) {
            if (!std::isfinite(coordinate)) {
                throw std::runtime_error("The teapot's surface is broken: vertex " + std::to_string(k) +
                                         " has a coordinate that is not a finite number. Nothing was written.");
            }
        }
    }
}
