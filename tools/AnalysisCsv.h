#pragma once

#include <string>
#include <vector>

#include "model/SurfaceAnalysis.h"

// The surface analysis of one generation as CSV text, numbers with 9 significant digits.
class AnalysisCsv {
public:
    // Header x,y,z,nx,ny,nz,gaussian,mean, then one line per surface vertex in the vertex list's order.
    static std::string samples(const SurfaceAnalysis& analysis);
    // Header patch_a,edge_a,patch_b,edge_b,gap,angle_deg,mean_jump,class, then one line per seam;
    // the class is G2, G1, G0 or gap.
    static std::string seams(const std::vector<Seam>& seams);
};
