// Frame rate of the main window while a row slider is dragged faster than frames are drawn,
// against the idle frame rate. Run from the run directory under an X server, for example
//   cd build/run && VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json
//   xvfb-run -a -s "-screen 0 1600x1000x24" ../bench/window_bench
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "tests/support/ShellHarness.h"

#include <benchmark/benchmark.h>
#include <gdk/gdk.h>
#include <wx/slider.h>

#include <iostream>
#include <memory>
#include <streambuf>

namespace {

ShellHarness* shell = nullptr;

// Swallows what is written to it.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override
    {
        return c;
    }
};

// A drag delivers several slider events between two frames.
constexpr int kEventsPerDragFrame = 4;
// Index of the "Body Part 2" slider: after the six fixed rows and the four rim rows.
constexpr size_t kBodyPart2 = 11;

// Frames drawn back to back, with `eventsPerFrame` moves of the "Body Part 2" slider before each.
void BM_Frames(benchmark::State& state, int eventsPerFrame)
{
    WxCustomFrame& frame = shell->frame();
    WxCustomCanvas& canvas = shell->canvas();
    wxSlider* slider = frame.controlPanel->sliders.at(kBodyPart2);
    const int low = slider->GetMin();
    const int span = slider->GetMax() - low;
    int step = 0;
    int64_t frames = 0;
    int64_t rebuilds = 0;
    for (auto _ : state) {
        for (int e = 0; e < eventsPerFrame; ++e) {
            ShellHarness::moveSlider(slider, low + (step++ * 7919) % (span + 1));
        }
        const bool marked = canvas.shapeChanged.load();
        canvas.drawFrame(0.0f, TurnDirection::NoTurn, false);
        if (marked && !canvas.shapeChanged.load()) {
            ++rebuilds;
        }
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["rebuilds_per_frame"] = static_cast<double>(rebuilds) / static_cast<double>(frames);
    state.counters["events_per_frame"] = eventsPerFrame;
}

BENCHMARK_CAPTURE(BM_Frames, idle, 0)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Frames, drag, kEventsPerDragFrame)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    gdk_set_allowed_backends("x11");
    // Every rebuild prints the generator's lines; keep them out of the report.
    NullBuffer discarded;
    std::streambuf* const console = std::cout.rdbuf(&discarded);
    std::ostream report(console);
    auto harness = std::make_unique<ShellHarness>();
    if (!harness->start()) {
        std::cout.rdbuf(console);
        std::cerr << "the main window did not start" << std::endl;
        return 1;
    }
    shell = harness.get();
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&report);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    harness.reset();
    std::cout.rdbuf(console);
    return 0;
}
