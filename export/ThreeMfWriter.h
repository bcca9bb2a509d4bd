#pragma once

#include "model/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

// A 3MF package of one mesh object, in millimetres, built once, through the 3MF Consortium's
// library; the package goes to the disk through the safe write.
class ThreeMfWriter {
public:
    // The package's bytes. Throws std::runtime_error with the library's reason.
    static std::string packageOf(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);

    // Throws std::runtime_error with the reason when the file could not be made or written; the
    // previous file, if any, is then untouched.
    static void write(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                      const std::string& path);
};
