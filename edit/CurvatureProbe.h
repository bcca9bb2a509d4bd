#pragma once

#include "edit/ViewCamera.h"
#include "model/SurfaceAnalysis.h"

#include <cstddef>
#include <optional>
#include <string>

class DesignGeneration;

// Where the pointer's ray meets the surface. On a patch, u and v are the patch's own parameters,
// the analysis's s and t: u runs along the part from grid row 0 to row 19 (the mesh's r / 19),
// v around it from column 0 to column 19 (c / 19).
struct ProbePoint {
    bool onBottom = false; // the flat fan that closes the bottom: no patch there
    std::size_t patch = 0;
    double u = 0.0;
    double v = 0.0;
    SurfaceSample sample; // the exact sample at (u, v)
};

// The curvature under the pointer: the surface mesh gives the patch and a start, a few Newton steps
// on the exact evaluator give the point where the ray meets that patch.
class CurvatureProbe {
public:
    // The surface point nearest the ray's origin along it; nothing where the ray misses the teapot.
    static std::optional<ProbePoint> probe(const DesignGeneration& generation, const ViewRay& ray);
    // Where the ray meets the patch, by Newton steps from (u, v), held inside the patch.
    static ProbePoint onPatch(const DesignGeneration& generation, const ViewRay& ray, std::size_t patch, double u,
                              double v);
    // The status bar's text, e.g. "Body, patch 5 (u 0.42, v 0.77): H 0.512, K 0.262, radii 1.95 / 1.96".
    static std::string text(const ProbePoint& point);
};
