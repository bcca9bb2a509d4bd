#include <benchmark/benchmark.h>


#include "model/SurfaceAnalysis.h"
#include "model/TeapotMeshGenerator.h"

namespace {

// The exact analysis of the default teapot: every sample's derivatives, normal and curvatures,
// and the seams between its patches.
void BM_AnalyseSurface(benchmark::State& state)
{
    const std::vector<Vertex> patchPoints = generateSilently().patchPoints;
    for (auto _ : state) {
        const SurfaceAnalysis analysis = SurfaceAnalysis::analyse(patchPoints);
        benchmark::DoNotOptimize(analysis.samples.data());
    }
}
BENCHMARK(BM_AnalyseSurface)->Unit(benchmark::kMillisecond);

} // namespace
