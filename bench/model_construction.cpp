#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <streambuf>

#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

namespace {

// Swallows the generator's console lines so that only the timings are printed.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// Every part at C2 in the given mode: the most rows derived from the continuity rules, the
// spout's tip rule and every correction of the TopDown C2 body and spout.
void generateAllPartsC2(benchmark::State& state, std::streambuf* console)
{
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    TeapotProperties saved;
    saved.copyFrom(*record);
    for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
        record->continuityClass[part].store(static_cast<int32_t>(ContinuityClass::C2));
        record->constructionMode[part].store(static_cast<int32_t>(state.range(0)));
    }
    std::streambuf* const previous = std::cout.rdbuf(console);
    VertexLists vertexLists;
    IndexLists indexLists;
    for (auto _ : state) {
        generateTeapotMesh(vertexLists, indexLists);
        benchmark::DoNotOptimize(vertexLists[kSurfaceList].data());
    }
    std::cout.rdbuf(previous);
    record->copyFrom(saved);
}

void BM_GenerateAllPartsC2(benchmark::State& state)
{
    NullBuffer nullBuffer;
    generateAllPartsC2(state, &nullBuffer);
}

// The same with every line really written and flushed, as on a console.
void BM_GenerateAllPartsC2ToDevNull(benchmark::State& state)
{
    std::filebuf devNull;
    devNull.open("/dev/null", std::ios::out);
    generateAllPartsC2(state, &devNull);
}

BENCHMARK(BM_GenerateAllPartsC2)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateAllPartsC2ToDevNull)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
