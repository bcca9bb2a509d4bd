#pragma once

#include "export/ExportFormat.h"
#include "model/Vertex.h"

#include <assimp/scene.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Writes a triangle list in any of the export formats, each in its own axis convention, without
// its triangles of zero area. The mesh shares its vertices as the list does: positions, smooth
// normals and the vertices' texture coordinates, wherever the format holds them; a format of
// facet normals (STL) gets each triangle's own.
class MeshExporter {
public:
    // The scene as the format's exporter gets it; it owns every record and array it points to.
    static std::unique_ptr<aiScene> buildScene(const std::vector<Vertex>& vertices,
                                               const std::vector<uint32_t>& indices, const ExportFormat& format);

    // The bytes of a file at `path`; throws std::runtime_error as exportMesh does.
    static std::string contentsOf(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                  const ExportFormat& format, const std::string& path);

    // Throws std::runtime_error with the reason when the file could not be written, a mesh with a
    // coordinate that is not finite included; the previous file, if any, is then untouched and
    // nothing else is left behind.
    static void exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                           const ExportFormat& format, const std::string& path);
};
