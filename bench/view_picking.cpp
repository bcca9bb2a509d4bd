// Picking the handle under the cursor among every control point of the default teapot's rows, in
// the start view of an 800 x 600 drawing: what each movement of the mouse over the view costs.
#include <benchmark/benchmark.h>

#include "edit/OrbitCamera.h"
#include "edit/RowPicker.h"
#include "edit/ViewCamera.h"
#include "model/ControlRow.h"
#include "model/TeapotMeshGenerator.h"

#include <vector>

namespace {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

std::vector<RowHandle> everyRowsHandles()
{
    const std::vector<Vertex> points = generateSilently().patchPoints;
    std::vector<RowHandle> handles;
    int row = 0;
    for (const auto& [part, rows] : {std::pair{TeapotPart::Body, 10}, std::pair{TeapotPart::Handle, 7},
                                     std::pair{TeapotPart::Spout, 7}, std::pair{TeapotPart::Lid, 7}}) {
        for (int index = 0; index < rows; ++index, ++row) {
            for (std::size_t entry : ControlRow::of(part, index).pointEntries()) {
                handles.push_back({points[entry].pos, row});
            }
        }
    }
    return handles;
}

void BM_PickHandle(benchmark::State& state)
{
    const std::vector<RowHandle> handles = everyRowsHandles();
    const ViewCamera camera = OrbitCamera().viewCamera(kWidth, kHeight);
    // Over a handle of the rim: the search goes through every handle and finds some within reach.
    const ScreenPoint rim = *camera.project(handles.front().position);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RowPicker::pick(handles, camera, rim.x + 2.0, rim.y + 1.0));
    }
    state.counters["handles"] = static_cast<double>(handles.size());
}
BENCHMARK(BM_PickHandle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
