#pragma once

#include <vector>

#include "model/SurfaceAnalysis.h"

// Finds the edges two patches share, or nearly share, and measures how well the patches meet
// there, sample by sample. The tolerances suit a surface built in single precision that stands
// about 3 units tall.
class SeamFinder {
public:
    // Samples within this distance coincide: shared points built in float lie a few float steps
    // apart (2.4e-7 at 3 units), and 1e-4 is still far below what the view or a print resolves.
    static constexpr double kCoincidence = 1e-4;
    // Edges whose samples all lie within this distance of another's, without meeting it, are a gap
    // between the two: under 2 % of the teapot's height, a crack rather than two separate edges.
    static constexpr double kGapReach = 0.05;
    // Normals within this angle, in degrees, agree. Float rounding tilts the normals across the
    // tangent-continuous seams of the designs by 6e-5 degrees at most; past a hundred times that,
    // the angle is a crease of the shape, however slight.
    static constexpr double kAngleTolerance = 0.01;
    // Normal curvatures across a seam within this, in 1/units, agree: the curvature of a radius of
    // 1000, nothing beside a mean curvature of about 0.5 over most of the body and 10 to 30 in the
    // rim's bead and the bottom's edge, yet 500 times the rounding noise (2e-6) across the
    // curvature-continuous seams.
    static constexpr double kCurvatureTolerance = 1e-3;

    // An edge is shared when its samples coincide with another patch's edge samples in the same
    // or the reverse order; an edge left unshared pairs with the nearest other unshared edge within
    // kGapReach, as a gap. An edge collapsed to one point is no seam. Degenerate samples count for
    // the gap only and take the class of the nearest regular sample where the positions agree.
    // patchSamples: 400 per patch; sorted by patchA, edgeA, patchB, edgeB.
    static std::vector<Seam> find(const std::vector<SurfaceSample>& patchSamples);

    // The index of sample k (0..19) along a patch's edge, in the patch's 400 samples (and the
    // surface's vertices): edges 0 row 0, 1 last row, 2 column 0, 3 last column.
    static std::size_t edgeSample(uint32_t patch, uint32_t edge, uint32_t k);
    // Edge B's sample that matches edge A's sample k.
    static uint32_t matching(uint32_t k, bool reversed);

    // The class of a sample, or of a seam from its largest measures.
    static SeamClass classify(double gap, double angleDegrees, double acrossJump);

    // G2, G1, G0 or gap.
    static const char* className(SeamClass seamClass);

    // The seams ordered worst first: the worse class, then the larger angle, then the larger mean
    // curvature jump.
    static std::vector<Seam> worstFirst(std::vector<Seam> seams);
};
