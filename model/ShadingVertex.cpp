/*
 * Narrows the analysis samples to floats, one entry per sample, with both curvatures divided by an
 * end found once for the whole surface.
 */
#include "model/ShadingVertex.h"

namespace {

float inUnitsOf(double value, double end)
{
    // Nothing is clamped and the sign stays: with an end of 2, a curvature of -5 gives -2.5.
    return end > 0.0 ? static_cast<float>(value / end) : 0.0f;
}

} // namespace

std::vector<ShadingVertex> ShadingVertex::listOf(const SurfaceAnalysis& analysis)
{
    const double meanEnd = analysis.scaleEnd(Curvature::Mean);
    const double gaussianEnd = analysis.scaleEnd(Curvature::Gaussian);
    std::vector<ShadingVertex> list;
    list.reserve(analysis.samples.size());
    for (const SurfaceSample& sample : analysis.samples) {
        list.push_back(ShadingVertex{{static_cast<float>(sample.normal[0]), static_cast<float>(sample.normal[1]),
                                      static_cast<float>(sample.normal[2])},
                                     inUnitsOf(sample.mean, meanEnd), inUnitsOf(sample.gaussian, gaussianEnd)});
    }
    return list;
}
