#pragma once

#include "model/Vertex.h"

#include <Geom_BSplineSurface.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <vector>

// The 28 patches as exact surfaces for CAD: each patch one face on a bicubic B-spline surface with
// Bézier knots whose 4 x 4 poles are the patch's control points (row index along u, column index
// along v), bounded by its four edges. Where two patches share a side (the same four control
// points), their faces share one edge; sides that only coincide in space (the lid's lowest ring
// on the rim) are sewn. A side whose points all coincide (the knob's top) is a degenerate edge.
// The result is a compound of open shells, one per connected part, checked to be valid.
class PatchShapeBuilder {
public:
    // Points closer than this are one point: sewing joins sides this close, and a side this short
    // is degenerate. Far below the model's smallest feature and far above float rounding.
    static constexpr double kTolerance = 1e-5;

    // `patchPoints` holds the 448 control points, 16 per patch in patchIndices order. Throws
    // std::runtime_error when the surfaces do not make a valid shape.
    static TopoDS_Shape build(const std::vector<Vertex>& patchPoints);
    // The same for some of the patches only (numbers below kPatchCount, each once): one part or a few.
    static TopoDS_Shape build(const std::vector<Vertex>& patchPoints, const std::vector<uint32_t>& patches);
    // The patch's surface alone, without the face's edges.
    static Handle(Geom_BSplineSurface) surfaceOf(const std::vector<Vertex>& patchPoints, uint32_t patch);
};
