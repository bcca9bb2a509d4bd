#pragma once

#include "model/Vertex.h"

#include <assimp/scene.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Writes a triangle list as a COLLADA file through the asset library. The scene has one root node,
// one mesh and one empty material; the mesh is a triangle soup: vertex k is the vertex that index
// entry k names, face t is (3t, 3t + 1, 3t + 2), and every texture coordinate is (1, 0). The data
// stays z-up; the root node's transform stands it up in COLLADA's default y-up world.
class ColladaExporter {
public:
    static constexpr const char* kFormatId = "collada";

    // The scene of the triangle list; it owns every record and array it points to.
    static std::unique_ptr<aiScene> buildScene(const std::vector<Vertex>& vertices,
                                               const std::vector<uint32_t>& indices);

    // Writes the scene of the triangle list to `path`, replacing the file only once the whole new
    // one is written. Throws std::runtime_error with the reason when the file could not be written,
    // as for a mesh with a coordinate that is not finite.
    static void exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                           const std::string& path);
};
