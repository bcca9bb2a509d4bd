#pragma once

#include <vector>

#include "model/SurfaceAnalysis.h"

// Finds the edges two patches share, or nearly share, and measures how well the patches meet
// there, sample by sample. The tolerances suit a surface built in single precision that stands
// about 3 units tall.
class SeamFinder {
public:
    // Samples within this distance coincide. Shared points built in float lie about 1e-6 apart;
    // a hundred times that is still far below anything the eye or a printer resolves.
    static constexpr double kCoincidence = 1e-4;
    // Edges whose samples all lie within this distance of another edge's, without meeting it, are
    // a gap between the two: about 2 % of the teapot's height, a crack that shows in the view.
    static constexpr double kGapReach = 0.05;
    // Normals within this angle, in degrees, agree. Float rounding of the control points tilts the
    // normals of a tangent-continuous seam by 1e-4 degrees at most; shading shows a crease from
    // about a tenth of a degree.
    static constexpr double kAngleTolerance = 0.01;
    // Normal curvatures across a seam within this, in 1/units, agree: the difference between a
    // radius of 1000 units and a flat line, invisible on the teapot, yet a hundred times the float
    // noise of the sharpest curvature continuous seam.
    static constexpr double kCurvatureTolerance = 1e-3;

    // An edge is shared when its samples coincide with another patch's edge samples in the same
    // or the reverse order; an edge left unshared pairs with the nearest other unshared edge within
    // kGapReach, as a gap. An edge collapsed to one point is no seam. Degenerate samples count for
    // the gap only and take the class of the nearest regular sample where the positions agree.
    // patchSamples: 400 per patch; sorted by patchA, edgeA, patchB, edgeB.
    static std::vector<Seam> find(const std::vector<SurfaceSample>& patchSamples);

    // The class of a sample, or of a seam from its largest measures.
    static SeamClass classify(double gap, double angleDegrees, double acrossJump);

    // G2, G1, G0 or gap.
    static const char* className(SeamClass seamClass);

    // The seams ordered worst first: the worse class, then the larger angle, then the larger mean
    // curvature jump.
    static std::vector<Seam> worstFirst(std::vector<Seam> seams);
};
