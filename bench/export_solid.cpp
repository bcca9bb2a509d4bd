#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include <BRepTools.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>

#include "export/CadExporter.h"
#include "export/ExportFormat.h"
#include "export/FileReplacer.h"
#include "export/MeshExporter.h"
#include "export/SolidBuilder.h"
#include "export/SolidExporter.h"
#include "export/SolidMesh.h"
#include "export/ThreeMfWriter.h"
#include "export/VesselBuilder.h"
#include "model/TeapotMeshGenerator.h"

// The default teapot as one closed solid at 100 mm: the whole export per format, and its steps
// one by one: the patches' faces, the caps (each part closed where it ends), the union, the
// triangulation, and the writing of each format. Then the vessel (2 mm walls): the whole export
// per format, the pot and lid made, its steps timed within one build, and the meshing and
// writing of each format.
namespace {

namespace fs = std::filesystem;

constexpr double kHeightMm = SolidExporter::kDefaultHeightMm;

const std::vector<Vertex>& patchPoints()
{
    static const std::vector<Vertex> points = generateSilently().patchPoints;
    return points;
}

const ExportFormat& formatOf(const char* extension)
{
    return *ExportFormat::forPath(std::string("Teapot.") + extension);
}

// A fresh folder for the files, removed again.
class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "kw-solid-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        path = pattern;
    }
    ~Folder() { fs::remove_all(path); }
    std::string file(const char* extension) const { return (path / (std::string("Teapot.") + extension)).string(); }
    fs::path path;
};

void BM_SolidExport(benchmark::State& state, const char* extension)
{
    const Folder folder;
    for (auto _ : state) {
        SolidExporter::exportTo(patchPoints(), formatOf(extension), kHeightMm, folder.file(extension));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.file(extension)));
}
BENCHMARK_CAPTURE(BM_SolidExport, step, "step")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SolidExport, stl, "stl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SolidExport, 3mf, "3mf")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolidStepFaces(benchmark::State& state)
{
    for (auto _ : state) {
        SolidBuilder builder(patchPoints());
        benchmark::DoNotOptimize(builder);
    }
}
BENCHMARK(BM_SolidStepFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolidStepCaps(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SolidBuilder builder(patchPoints());
        state.ResumeTiming();
        builder.closeParts();
    }
}
BENCHMARK(BM_SolidStepCaps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolidStepUnion(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SolidBuilder builder(patchPoints());
        builder.closeParts();
        state.ResumeTiming();
        benchmark::DoNotOptimize(builder.unite());
    }
}
BENCHMARK(BM_SolidStepUnion)->Unit(benchmark::kMillisecond)->UseRealTime();

const TopoDS_Shape& printable()
{
    static const TopoDS_Shape solid = SolidExporter::printableSolid(patchPoints(), kHeightMm);
    return solid;
}

void BM_SolidStepMesh(benchmark::State& state)
{
    std::size_t triangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The mesher keeps its triangles in the shape; each round starts without them.
        BRepTools::Clean(printable());
        state.ResumeTiming();
        triangles = SolidMesh::of(printable(), kHeightMm * SolidExporter::kDeflectionPerHeight).indices.size() / 3;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_SolidStepMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolidStepWriteStep(benchmark::State& state)
{
    const Folder folder;
    for (auto _ : state) {
        const std::string text = CadExporter::stepText(printable());
        FileReplacer::replaceContents(folder.file("step"), text.data(), text.size());
    }
}
BENCHMARK(BM_SolidStepWriteStep)->Unit(benchmark::kMillisecond)->UseRealTime();

const SolidMesh& mesh()
{
    static const SolidMesh triangles = SolidMesh::of(printable(), kHeightMm * SolidExporter::kDeflectionPerHeight);
    return triangles;
}

void BM_SolidStepWriteStl(benchmark::State& state)
{
    const Folder folder;
    for (auto _ : state) {
        MeshExporter::exportMesh(mesh().vertices, mesh().indices, formatOf("stl"), folder.file("stl"));
    }
}
BENCHMARK(BM_SolidStepWriteStl)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolidStepWrite3mf(benchmark::State& state)
{
    const Folder folder;
    for (auto _ : state) {
        ThreeMfWriter::write(mesh().vertices, mesh().indices, folder.file("3mf"));
    }
}
BENCHMARK(BM_SolidStepWrite3mf)->Unit(benchmark::kMillisecond)->UseRealTime();

SolidOptions vesselOptions()
{
    SolidOptions options;
    options.kind = SolidOptions::Kind::Vessel;
    return options;
}

void BM_VesselExport(benchmark::State& state, const char* extension)
{
    const Folder folder;
    for (auto _ : state) {
        SolidExporter::exportTo(patchPoints(), formatOf(extension), vesselOptions(), folder.file(extension));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folder.file(extension)));
}
BENCHMARK_CAPTURE(BM_VesselExport, step, "step")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_VesselExport, stl, "stl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_VesselExport, 3mf, "3mf")->Unit(benchmark::kMillisecond)->UseRealTime();

// The pot and the lid made: the closed parts, the union, the cavity and channel taken out, the lid.
void BM_VesselStepBuild(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(VesselBuilder::build(patchPoints(), vesselOptions()));
    }
}
BENCHMARK(BM_VesselStepBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The vessel's steps, timed in one build by where its progress stands when each ends: the shares
// VesselBuilder gives them (caps 1, union 2, cavity and channel 1, hollowing cut 5, lid 1 of 10),
// and what follows the lid (capacity and the printer's frame) until the build returns.
class StepClock : public Message_ProgressIndicator {
public:
    static constexpr std::array<std::pair<const char*, double>, 5> kEnds {
        {{"caps", 0.1}, {"union", 0.3}, {"cavity+channel", 0.4}, {"hollowing", 0.9}, {"lid", 1.0}}};
    // Progress below its end by less than this has reached it: the shares are summed in floating point.
    static constexpr double kReached = 1e-9;

    void Show(const Message_ProgressScope&, const Standard_Boolean) override
    {
        const auto now = std::chrono::steady_clock::now();
        while (next < kEnds.size() && GetPosition() >= kEnds[next].second - kReached) {
            ends[next++] = now;
        }
    }

    std::array<std::chrono::steady_clock::time_point, kEnds.size()> ends {};
    std::size_t next = 0;
};

void BM_VesselSteps(benchmark::State& state)
{
    std::array<double, StepClock::kEnds.size() + 1> seconds {};
    for (auto _ : state) {
        Handle(StepClock) clock = new StepClock();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(VesselBuilder::build(patchPoints(), vesselOptions(), clock->Start()));
        const auto end = std::chrono::steady_clock::now();
        auto from = start;
        for (std::size_t k = 0; k < StepClock::kEnds.size(); ++k) {
            seconds[k] += std::chrono::duration<double>(clock->ends[k] - from).count();
            from = clock->ends[k];
        }
        seconds.back() += std::chrono::duration<double>(end - from).count();
    }
    for (std::size_t k = 0; k < StepClock::kEnds.size(); ++k) {
        state.counters[StepClock::kEnds[k].first] = benchmark::Counter(seconds[k] * 1e3, benchmark::Counter::kAvgIterations);
    }
    state.counters["capacity+frame"] = benchmark::Counter(seconds.back() * 1e3, benchmark::Counter::kAvgIterations);
}
// Counters in milliseconds a build; faces+caps under "caps" (the faces alone: BM_VesselStepFaces).
BENCHMARK(BM_VesselSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VesselStepFaces(benchmark::State& state)
{
    for (auto _ : state) {
        SolidBuilder builder(patchPoints(), SolidBuilder::Lid::Apart);
        benchmark::DoNotOptimize(builder);
    }
}
BENCHMARK(BM_VesselStepFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

const Vessel& vessel()
{
    static const Vessel made = VesselBuilder::build(patchPoints(), vesselOptions());
    return made;
}

// Meshing and writing, per format, of the vessel once made.
void BM_VesselStepMeshAndWrite(benchmark::State& state, const char* extension)
{
    for (auto _ : state) {
        state.PauseTiming();
        BRepTools::Clean(vessel().pot);
        BRepTools::Clean(vessel().lid);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SolidExporter::contentsOf(vessel(), formatOf(extension), kHeightMm));
    }
}
BENCHMARK_CAPTURE(BM_VesselStepMeshAndWrite, step, "step")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_VesselStepMeshAndWrite, stl, "stl")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_VesselStepMeshAndWrite, 3mf, "3mf")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
