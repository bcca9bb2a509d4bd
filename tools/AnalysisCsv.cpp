/*
 * Builds each CSV table as one string in memory and writes no file. Both public methods start from
 * a fixed header and append one row per element, with number() formatting the floating-point
 * values and line() joining the fields. Nothing ties the field order to the headers, so a column
 * has to be changed in both places.
 */
#include "tools/AnalysisCsv.h"

#include <cstdio>

#include "model/SeamFinder.h"

namespace {

constexpr const char* kSampleHeader = "x,y,z,nx,ny,nz,gaussian,mean\n";
constexpr const char* kSeamHeader = "patch_a,edge_a,patch_b,edge_b,gap,angle_deg,mean_jump,class\n";

std::string number(double value)
{
    // The longest finite result, such as -1.23456789e-100, takes 16 characters plus the
    // terminator.
    char text[32];
    // Adding +0 turns -0 into 0.
    std::snprintf(text, sizeof(text), "%.9g", value + 0.0);
    return text;
}

std::string line(const std::vector<std::string>& fields)
{
    std::string text;
    for (const std::string& field : fields) {
        // No comma precedes a field while text is empty, so the first field must not be empty.
        text += (text.empty() ? "" : ",") + field;
    }
    return text + "\n";
}

} // namespace

std::string AnalysisCsv::samples(const SurfaceAnalysis& analysis)
{
    std::string text = kSampleHeader;
    for (const SurfaceSample& s : analysis.samples) {
        text += line({number(s.position[0]), number(s.position[1]), number(s.position[2]), number(s.normal[0]),
                      number(s.normal[1]), number(s.normal[2]), number(s.gaussian), number(s.mean)});
    }
    return text;
}

std::string AnalysisCsv::seams(const std::vector<Seam>& seams)
{
    std::string text = kSeamHeader;
    for (const Seam& s : seams) {
        text += line({std::to_string(s.patchA), std::to_string(s.edgeA), std::to_string(s.patchB),
                      std::to_string(s.edgeB), number(s.gap), number(s.angleDegrees), number(s.meanJump),
                      SeamFinder::className(s.seamClass)});
    }
    return text;
}
