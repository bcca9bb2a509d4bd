#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>

#include "export/ColladaExporter.h"
#include "model/TeapotMeshGenerator.h"

// File, Save of the default teapot: the whole save, and the scene alone, which is the part of the
// work that is ours rather than the library's text output or the disk's.
namespace {

namespace fs = std::filesystem;

// Swallows the generator's console lines so that only the timings are printed.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

struct DefaultTeapot {
    DefaultTeapot()
    {
        NullBuffer nullBuffer;
        std::streambuf* const console = std::cout.rdbuf(&nullBuffer);
        generateTeapotMesh(vertexLists, indexLists);
        std::cout.rdbuf(console);
    }

    const std::vector<Vertex>& vertices() const { return vertexLists[kSurfaceList]; }
    const std::vector<uint32_t>& indices() const { return indexLists[kSurfaceList]; }

    VertexLists vertexLists;
    IndexLists indexLists;
};

const DefaultTeapot& defaultTeapot()
{
    static const DefaultTeapot teapot;
    return teapot;
}

void BM_SaveDefaultTeapot(benchmark::State& state)
{
    const DefaultTeapot& teapot = defaultTeapot();
    std::string pattern = (fs::temp_directory_path() / "kw-export-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = (fs::path(pattern) / "Teapot.dae").string();
    for (auto _ : state) {
        ColladaExporter::exportMesh(teapot.vertices(), teapot.indices(), path);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    fs::remove_all(pattern);
}
BENCHMARK(BM_SaveDefaultTeapot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildDefaultTeapotScene(benchmark::State& state)
{
    const DefaultTeapot& teapot = defaultTeapot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColladaExporter::buildScene(teapot.vertices(), teapot.indices()));
    }
}
BENCHMARK(BM_BuildDefaultTeapotScene)->Unit(benchmark::kMillisecond);

} // namespace
