#pragma once

#include "export/ExportFormat.h"
#include "model/Vertex.h"

#include <assimp/scene.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Writes a triangle list in any of the export formats, each in its own axis convention. The mesh
// shares its vertices as the list does: positions, smooth normals and the vertices' texture
// coordinates, wherever the format holds them.
class MeshExporter {
public:
    // The scene as the format's exporter gets it; it owns every record and array it points to.
    static std::unique_ptr<aiScene> buildScene(const std::vector<Vertex>& vertices,
                                               const std::vector<uint32_t>& indices, const ExportFormat& format);

    // Throws std::runtime_error with the reason when the file could not be written, a mesh with a
    // coordinate that is not finite included; the previous file, if any, is then untouched and
    // nothing else is left behind.
    static void exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                           const ExportFormat& format, const std::string& path);
};
