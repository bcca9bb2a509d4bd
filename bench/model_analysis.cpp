#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>

#include "model/SurfaceAnalysis.h"
#include "model/TeapotMeshGenerator.h"

namespace {

// The exact analysis of the default teapot: every sample's derivatives, normal and curvatures,
// and the seams between its patches.
void BM_AnalyseSurface(benchmark::State& state)
{
    VertexLists vertexLists;
    IndexLists indexLists;
    std::vector<Vertex> patchPoints;
    {
        std::ostringstream quiet;
        std::streambuf* const console = std::cout.rdbuf(quiet.rdbuf());
        generateTeapotMesh(vertexLists, indexLists, patchPoints);
        std::cout.rdbuf(console);
    }
    for (auto _ : state) {
        const SurfaceAnalysis analysis = SurfaceAnalysis::analyse(patchPoints);
        benchmark::DoNotOptimize(analysis.samples.data());
    }
}
BENCHMARK(BM_AnalyseSurface)->Unit(benchmark::kMillisecond);

} // namespace
