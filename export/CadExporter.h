#pragma once

#include "export/ExportFormat.h"
#include "model/Vertex.h"

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

// Writes the patches' exact surfaces for CAD programs through OpenCASCADE: STEP, or IGES in its
// B-rep mode so that the shared edges survive. Lengths in millimetres, the model's own numbers,
// z up.
class CadExporter {
public:
    // The file's text for the shape.
    static std::string stepText(const TopoDS_Shape& shape);
    // An assembly of named products, each a shape placed where it is, through OpenCASCADE's
    // document framework (XDE), which writes the names.
    struct Product {
        std::string name;
        TopoDS_Shape shape;
    };
    static std::string stepAssemblyText(const std::string& name, const std::vector<Product>& products);
    static std::string igesText(const TopoDS_Shape& shape);

    // `patchPoints` holds the 448 control points, 16 per patch in patchIndices order. Throws
    // std::runtime_error with the reason when the file could not be made or written; the previous
    // file, if any, is then untouched.
    static void exportPatches(const std::vector<Vertex>& patchPoints, const ExportFormat& format,
                              const std::string& path);
};
