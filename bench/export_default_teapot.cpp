#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <streambuf>
#include <string>

#include "export/ColladaExporter.h"
#include "export/ExportFormat.h"
#include "export/TeapotExporter.h"
#include "model/SurfaceSampling.h"
#include "model/TeapotMeshGenerator.h"
#include "model/Tessellation.h"

// File, Save and File, Export As of the default teapot: the whole save or export, one per format
// (meshes at the view's density, STEP and IGES as the exact patches), a glTF binary at the
// highest density, and the scene alone, which is the part of the work that is ours rather than
// the library's output or the disk's. "bytes" is the size of the files written.
namespace {

namespace fs = std::filesystem;

const DesignGeneration& defaultTeapot()
{
    static const DesignGeneration teapot = generateSilently();
    return teapot;
}

// Runs `write` on a path in a fresh folder, then counts the bytes of every file it left there.
template <typename Write>
void measureWrites(benchmark::State& state, const std::string& name, Write write)
{
    std::string pattern = (fs::temp_directory_path() / "kw-export-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = (fs::path(pattern) / name).string();
    for (auto _ : state) {
        write(path);
    }
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(pattern)) {
        bytes += entry.file_size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    fs::remove_all(pattern);
}

void BM_SaveDefaultTeapot(benchmark::State& state)
{
    const DesignGeneration& teapot = defaultTeapot();
    measureWrites(state, "Teapot.dae", [&](const std::string& path) {
        ColladaExporter::exportMesh(teapot.surfaceVertices(), teapot.surfaceIndices(), path);
    });
}
BENCHMARK(BM_SaveDefaultTeapot)->Unit(benchmark::kMillisecond)->UseRealTime();

// The argument is the format's position in the Export As dialog.
void BM_ExportDefaultTeapot(benchmark::State& state)
{
    const DesignGeneration& teapot = defaultTeapot();
    const ExportFormat& format = *ExportFormat::at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(format.extension);
    measureWrites(state, std::string("Teapot.") + format.extension, [&](const std::string& path) {
        TeapotExporter::exportTo(teapot.patchPoints, format, kGridSize, path);
    });
}
BENCHMARK(BM_ExportDefaultTeapot)
    ->DenseRange(0, static_cast<int>(ExportFormat::count()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The densest mesh a person can ask for, in the format viewers and engines read fastest.
void BM_ExportDensestGlb(benchmark::State& state)
{
    const DesignGeneration& teapot = defaultTeapot();
    const ExportFormat& format = *ExportFormat::forPath("Teapot.glb");
    state.SetLabel("glb at " + std::to_string(SurfaceSampling::kMaxDensity));
    measureWrites(state, "Teapot.glb", [&](const std::string& path) {
        TeapotExporter::exportTo(teapot.patchPoints, format, SurfaceSampling::kMaxDensity, path);
    });
}
BENCHMARK(BM_ExportDensestGlb)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildDefaultTeapotScene(benchmark::State& state)
{
    const DesignGeneration& teapot = defaultTeapot();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ColladaExporter::buildScene(teapot.surfaceVertices(), teapot.surfaceIndices()));
    }
}
BENCHMARK(BM_BuildDefaultTeapotScene)->Unit(benchmark::kMillisecond);

} // namespace
