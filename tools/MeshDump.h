#pragma once

#include <string>

#include "model/Vertex.h"

// Writes the four mesh lists of one generation into a directory as raw little-endian arrays:
// surface_vertices.bin, surface_indices.bin, net_vertices.bin, net_indices.bin (32-byte Vertex
// records, uint32 indices; the net files are empty when the net is).
class MeshDump {
public:
    // Creates the directory if needed and makes sure files can be created in it, so that a bad
    // directory is reported before anything is generated. Throws InputError.
    static void prepareDirectory(const std::string& directory);

    // Writes all four files or, on a failure, none of them. Throws InputError.
    static void write(const std::string& directory, const VertexLists& vertexLists, const IndexLists& indexLists);
};
