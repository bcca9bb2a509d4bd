#pragma once

#include "model/Vertex.h"

#include <Message_ProgressRange.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <vector>

// A closed solid's faces as one triangle list: OpenCASCADE's incremental mesher triangulates every
// face within the chordal deviation, the faces' corners are welded where they coincide (the
// mesher puts neighbouring faces' points on their shared edge in the same places), and triangles
// of zero area are left out. Every edge is then shared by two triangles that run it in opposite
// directions, each triangle wound counterclockwise seen from outside.
class SolidMesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Throws std::runtime_error when the mesher fails, ExportCancelled when the progress indicator
    // asks for a break.
    static SolidMesh of(const TopoDS_Shape& solid, double deflection,
                        const Message_ProgressRange& progress = Message_ProgressRange());
};
