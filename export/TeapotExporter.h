#pragma once

#include "export/ExportFormat.h"
#include "model/Vertex.h"

#include <cstdint>
#include <string>
#include <vector>

// Exports one generation of the teapot in any format: the mesh formats get its surface sampled
// at the chosen density, STEP and IGES its exact patches (there the density does not apply).
struct TeapotProperties;

class TeapotExporter {
public:
    // The one export of a design: builds it once, silently, and writes it as exportTo does.
    static void exportDesign(const TeapotProperties& design, const ExportFormat& format, uint32_t density,
                             const std::string& path);

    // `patchPoints` holds the 448 control points the surface is evaluated from, 16 per patch in
    // patchIndices order. Throws std::runtime_error with the reason when the file could not be
    // written (the previous file, if any, is then untouched), std::invalid_argument for a
    // density outside 2..100.
    static void exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format, uint32_t density,
                         const std::string& path);
};
