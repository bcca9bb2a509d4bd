#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/ShadingVertex.h"
#include "model/SurfaceAnalysis.h"
#include "model/Vertex.h"

struct TeapotProperties;

// One generation of one design: the mesh lists the view draws, the 448 control points its
// surface is evaluated from (16 per patch, in patchIndices order), the console lines it wrote,
// and its exact analysis, made when first asked for: a lit view does not pay for it on every edit.
class DesignGeneration {
public:
    // The generation of the record; its console lines are kept, and written nowhere.
    static DesignGeneration of(const TeapotProperties& record);
    // The same, its console lines also written to the model console (standard output) once it is
    // made; what a failing generation wrote is written before its error leaves.
    static DesignGeneration printed(const TeapotProperties& record);

    const std::vector<Vertex>& surfaceVertices() const { return vertexLists[kSurfaceList]; }
    const std::vector<uint32_t>& surfaceIndices() const { return indexLists[kSurfaceList]; }

    // The surface's exact normals, curvatures and seams, sample for sample with the surface vertices.
    const SurfaceAnalysis& analysis() const;
    // The exact sample of one patch at any (s, t) in 0..1, from the same evaluator as the analysis.
    SurfaceSample sampleAt(std::size_t patch, double s, double t) const;
    // What the analysis modes colour the surface by, one per surface vertex.
    std::vector<ShadingVertex> shadingVertices() const;

    VertexLists vertexLists;
    IndexLists indexLists;
    std::vector<Vertex> patchPoints;
    std::string consoleLines;

private:
    // The generation, its console lines written to `lines` and kept.
    static DesignGeneration made(const TeapotProperties& record, std::ostringstream& lines);

    mutable std::optional<SurfaceAnalysis> exactAnalysis;
};
