#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Tessellation.h"
#include "model/Vector3d.h"
#include "model/Vertex.h"

// The differential geometry of the surface at one sample, in double precision from the patch's
// control points. Derivatives are taken along the grid row parameter s (the patch's row index)
// and the grid column parameter t (its column index).
struct SurfaceSample {
    Vector3d position{};
    Vector3d alongRow{};     // dS/ds
    Vector3d alongColumn{};  // dS/dt
    Vector3d secondRow{};    // d2S/ds2
    Vector3d secondMixed{};  // d2S/dsdt
    Vector3d secondColumn{}; // d2S/dt2
    // (dS/ds x dS/dt) normalised: into the teapot on this model's patches, so convex parts have mean > 0.
    Vector3d normal{};
    double gaussian = 0.0;
    double mean = 0.0;
    // Where dS/ds x dS/dt vanishes (a collapsed edge): normal and curvatures are those just inside the patch.
    bool degenerate = false;

    // The normal curvature along a direction in the tangent plane, II / I: > 0 where the surface
    // bends towards the normal. Meaningless at a degenerate sample.
    double normalCurvature(const Vector3d& direction) const;
};

// How two patches meet at a sample of their seam, or along all of it (its worst sample), best first:
// positions, normals and the normal curvature across the seam agree (G2); positions and normals
// (G1); positions only (G0); not even positions (Gap).
enum class SeamClass { G2, G1, G0, Gap };

// Two patches meeting along an edge. Edges: 0 row 0, 1 last row, 2 column 0, 3 last column.
struct Seam {
    uint32_t patchA = 0;
    uint32_t edgeA = 0;
    uint32_t patchB = 0;
    uint32_t edgeB = 0;
    double gap = 0.0;          // largest distance between matching samples
    double angleDegrees = 0.0; // largest angle between the normal lines, 0..90
    double meanJump = 0.0;     // largest |H_a - H_b|, H_b's sign following the normal's flip
    // Largest jump of the normal curvature across the seam (perpendicular to it in each side's
    // tangent plane), B's sign following the normal's flip.
    double acrossJump = 0.0;
    bool reversed = false; // edge B's samples run against edge A's
    SeamClass seamClass = SeamClass::G2;
    std::array<SeamClass, kGridSize> sampleClasses{}; // in edge A's order
};

enum class Curvature { Gaussian, Mean };

// The exact surface of one generation: every patch sample of the mesh (same parameters, same
// order: 400p + 20r + c, the bottom centre last) and the seams between patches.
class SurfaceAnalysis {
public:
    // patchPoints: 16 control points per patch in table order, as the generator evaluated them.
    static SurfaceAnalysis analyse(const std::vector<Vertex>& patchPoints);

    // The exact sample of one patch at any (s, t) in 0..1: at a grid parameter, the very sample
    // that analyse gives there. Throws std::invalid_argument for a patch out of range.
    static SurfaceSample sampleAt(const std::vector<Vertex>& patchPoints, std::size_t patch, double s, double t);

    // The 95th percentile of |K| or |H| over the regular patch samples: where a colour scale ends,
    // so that a few extreme samples do not wash it out. 0 when every value is 0.
    double scaleEnd(Curvature which) const;

    std::vector<SurfaceSample> samples;
    // Sorted by patchA, edgeA, patchB, edgeB; patchA < patchB.
    std::vector<Seam> seams;
};
