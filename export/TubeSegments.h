#pragma once

#include "model/Vertex.h"

#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <vector>

// A tube (the handle or the spout: rows of two patches around it, one row after the other along
// it, u along the tube and v around it) as the stretches along which its cross-sections keep
// turning one way. Where a design folds the tube through itself (a C2 centre handle does, where its
// upper and lower seams cross), the cross-sections turn the other way beyond the fold and the
// surface there encloses its material inside out: each stretch is closed and oriented on its own,
// and the fold itself, where the tube has no thickness, is left out between two samples.
class TubeSegments {
public:
    // Cross-sections sampled along each row.
    static constexpr int kSamplesPerRow = 32;

    // The faces of each stretch, sewn; one stretch, the whole tube as PatchShapeBuilder makes it,
    // where the tube does not fold.
    static std::vector<TopoDS_Shape> of(const std::vector<Vertex>& patchPoints, uint32_t firstPatch, uint32_t endPatch);
};
