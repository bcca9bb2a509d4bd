#pragma once

#include "model/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

// A 3MF package of mesh objects, each on the plate where its points are, in millimetres, built once,
// through the 3MF Consortium's library; the package goes to the disk through the safe write.
class ThreeMfWriter {
public:
    struct Object {
        std::string name;
        const std::vector<Vertex>& vertices;
        const std::vector<uint32_t>& indices;
    };

    // The package's bytes. Throws std::runtime_error with the library's reason.
    static std::string packageOf(const std::vector<Object>& objects);
    // One object, named Teapot.
    static std::string packageOf(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);

    // Throws std::runtime_error with the reason when the file could not be made or written; the
    // previous file, if any, is then untouched.
    static void write(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                      const std::string& path);
};
