/*
 * Times whole mesh generations, one per iteration into the same lists, while std::cout writes to a
 * buffer that discards everything.
 */
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>

#include "model/TeapotMeshGenerator.h"

namespace {

// Swallows the generator's console lines so that only the timings are printed.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void BM_GenerateTeapotMesh(benchmark::State& state)
{
    NullBuffer nullBuffer;
    std::streambuf* const console = std::cout.rdbuf(&nullBuffer);
    VertexLists vertexLists;
    IndexLists indexLists;
    for (auto _ : state) {
        generateTeapotMesh(vertexLists, indexLists);
        benchmark::DoNotOptimize(vertexLists[kSurfaceList].data());
    }
    // The null buffer is a local, so std::cout must get its own buffer back before this function
    // returns.
    std::cout.rdbuf(console);
}
BENCHMARK(BM_GenerateTeapotMesh)->Unit(benchmark::kMillisecond);

} // namespace
