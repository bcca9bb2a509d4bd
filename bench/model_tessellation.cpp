/*
 * Times two tessellation functions through one template, so that both get the same input, output
 * sizes and loop and differ only in the function called. The vectors are set up before the loop,
 * which keeps their allocation out of the timings.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "model/PatchTables.h"
#include "model/Tessellation.h"
#include "tests/model/DirectTessellation.h"

namespace {

// All 28 patches of the built-in table, as one generation tessellates them.
template <auto Tessellate>
void tessellateAllPatches(benchmark::State& state)
{
    const std::vector<Vertex> controlPoints(controlPointTable.begin(), controlPointTable.end());
    std::vector<Vertex> surfaceVertices(kSurfaceVertexCount);
    std::vector<Vertex> controlVertices(kControlVertexCount);
    for (auto _ : state) {
        Tessellate(0, kPatchEnd, surfaceVertices, controlVertices, controlPoints, patchIndices);
        benchmark::DoNotOptimize(surfaceVertices.data());
        // Counts as a read of all reachable memory, so the compiler must really store the vertices
        // behind the pointer above.
        benchmark::ClobberMemory();
    }
}

void BM_TessellatePatches(benchmark::State& state) { tessellateAllPatches<tessellatePatches>(state); }
void BM_TessellatePatchesDirect(benchmark::State& state) { tessellateAllPatches<tessellatePatchesDirect>(state); }

BENCHMARK(BM_TessellatePatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TessellatePatchesDirect)->Unit(benchmark::kMicrosecond);

} // namespace
