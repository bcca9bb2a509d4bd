// Renderer benchmarks on the real stack (lavapipe). Run under a display, from anywhere:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/bench/render_bench
// Frame rate of the running drawing panel at an 800 x 600 extent while the view turns, beside
// vkcube's at the same size and present mode; CPU use while nothing moves; the time from a shape
// change to its frame, and from a drag motion of a row's handle in the view to its frame, each with
// and without the seams and combs drawn over the surface; the geometry
// rebuild alone, resident memory across rebuilds, and the recovery copy's write that follows an edit.
// The disk_load variants run while another process writes to the disk with a flush after every block;
// compare them with --benchmark_enable_random_interleaving.
#include "app/OverlayMenu.h"
#include "app/ProcessHeap.h"
#include "app/RecoveryCommands.h"
#include "app/RecoveryFiles.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/ViewShaping.h"
#include "app/WxCustomFrame.h"
#include "edit/RowPicker.h"
#include "edit/ViewCamera.h"
#include "model/ControlRow.h"
#include "edit/DesignEditor.h"
#include "model/TeapotProperties.h"
#include "render/SurfaceMode.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCommands.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/PresentCounter.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/ValidationLog.h"

#include <benchmark/benchmark.h>
#include <gdk/gdk.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kWarmUpMilliseconds = 1000;
constexpr int kMeasureMilliseconds = 5000;
constexpr int kVkCubeShortRun = 200;
constexpr int kVkCubeLongRun = 1700;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One shell for the whole process: the renderer is initialised once per run, as in the program.
ShellHarness& shell()
{
    static std::unique_ptr<ShellHarness> harness;
    if (!harness) {
        harness = std::make_unique<ShellHarness>();
        if (!harness->start()) {
            std::fprintf(stderr, "the shell did not start\n");
            std::exit(1);
        }
        // The drawing panel at the measured size: the window grows or shrinks by what the
        // panel still lacks until its swapchain has that extent.
        WxCustomFrame& frame = harness->frame();
        for (int attempt = 0; attempt < 4; ++attempt) {
            harness->runFor(kWarmUpMilliseconds);
            const VkExtent2D extent = harness->renderer.swapchain->swapChainExtent;
            const wxSize missing(kWidth - static_cast<int>(extent.width), kHeight - static_cast<int>(extent.height));
            if (missing == wxSize(0, 0)) {
                break;
            }
            frame.SetSize(frame.GetSize() + missing);
        }
    }
    return *harness;
}

// The generator's console lines are dropped while rebuilds are timed (restored for the report).
class QuietConsole {
public:
    QuietConsole() : saved(std::cout.rdbuf(sink.rdbuf())) {}
    ~QuietConsole() { std::cout.rdbuf(saved); }

private:
    std::ostringstream sink;
    std::streambuf* saved;
};

// The seams and the curvature combs drawn over the surface while it lives, when asked for.
class ShownOverlays {
public:
    ShownOverlays(WxCustomFrame& frame, bool on) : menu(*frame.overlayMenu), on(on) { show(on); }
    ShownOverlays(const ShownOverlays&) = delete;
    ShownOverlays& operator=(const ShownOverlays&) = delete;
    ~ShownOverlays() { show(false); }

private:
    void show(bool shown)
    {
        if (on) {
            menu.show(OverlayMenu::Overlay::Seams, shown);
            menu.show(OverlayMenu::Overlay::Comb, shown);
        }
    }

    OverlayMenu& menu;
    bool on;
};

// Another process that keeps the disk busy with synchronous writes while it lives: dd writing
// blocks that each reach the disk before the next, over and over, beside the recovery folder.
class DiskLoad {
public:
    explicit DiskLoad(bool on)
    {
        if (!on) {
            return;
        }
        folder = makeTemporaryDirectory();
        const std::string file = folder + "/load";
        const std::string loop = "while :; do dd if=/dev/zero of='" + file +
                                 "' bs=4k count=256 oflag=dsync status=none; done";
        const char* const argv[] = {"sh", "-c", loop.c_str(), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A group of its own, so that the loop and its dd end together.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawn(&child, "/bin/sh", nullptr, &attributes, const_cast<char* const*>(argv), environ) != 0) {
            std::perror("disk load");
            std::exit(1);
        }
        posix_spawnattr_destroy(&attributes);
        // Under way once the first blocks are on the disk.
        std::error_code missing;
        while (std::filesystem::file_size(file, missing) == 0 || missing) {
            usleep(kLoadPollMicroseconds);
        }
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;
    ~DiskLoad()
    {
        if (child > 0) {
            kill(-child, SIGTERM);
            waitpid(child, nullptr, 0);
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }

private:
    static constexpr useconds_t kLoadPollMicroseconds = 1000;
    std::string folder;
    pid_t child = -1;
};

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

double processCpuSeconds()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

// Runs the frame loop for the measured time; reports its frame rate and CPU use. The harness's own
// polling of its stop condition counts in the CPU use, so idle figures are an upper bound.
void measureRunningLoop(benchmark::State& state)
{
    ShellHarness& harness = shell();
    PresentCounter presented;
    for (auto _ : state) {
        presented.reset();
        const double cpuBefore = processCpuSeconds();
        const Clock::time_point start = Clock::now();
        harness.runFor(kMeasureMilliseconds);
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        state.counters["fps"] = static_cast<double>(presented.frames()) / elapsed;
        state.counters["cpu_percent_of_core"] = 100.0 * (processCpuSeconds() - cpuBefore) / elapsed;
    }
}

// The view turning (the "Rotate" button), as drawn by the running frame loop.
void BM_CanvasFrameRate(benchmark::State& state)
{
    ShellHarness& harness = shell();
    harness.frame().rotateEnabled = true;
    harness.canvas().requestFrame();
    measureRunningLoop(state);
    harness.frame().rotateEnabled = false;
    harness.canvas().requestFrame();
    harness.runFor(kWarmUpMilliseconds);
    const VkExtent2D extent = harness.renderer.swapchain->swapChainExtent;
    state.counters["width"] = extent.width;
    state.counters["height"] = extent.height;
}
BENCHMARK(BM_CanvasFrameRate)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Nothing moves: the loop should sleep, drawing no frame and using next to no CPU.
void BM_IdleCpu(benchmark::State& state)
{
    shell().runFor(kWarmUpMilliseconds);
    measureRunningLoop(state);
}
BENCHMARK(BM_IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A slider step's path to the screen: the frame that finds the shape changed rebuilds the mesh and
// draws it; timed until the GPU has finished that frame. Every step also hands its recovery copy
// over, as if the copy's timer fired in each frame, so a frame that waited on the disk would show.
void BM_EditToFrame(benchmark::State& state)
{
    ShellHarness& harness = shell();
    WxCustomCanvas& canvas = harness.canvas();
    const DiskLoad load(state.range(0) != 0);
    const ShownOverlays overlays(harness.frame(), state.range(1) != 0);
    const QuietConsole quiet;
    canvas.loopHeld = true;
    int step = 0;
    double handOverSeconds = 0.0;
    for (auto _ : state) {
        // As a slider hands its value to the editor: the drawing, the panel, the title, the undo
        // step and the recovery copy follow.
        harness.frame().editor->setValue(HeightScale, 0, 1.0f + 0.01f * static_cast<float>(step++ % 10));
        const Clock::time_point handOver = Clock::now();
        harness.frame().recovery->keepCopy();
        handOverSeconds += secondsSince(handOver);
        canvas.drawFrame(0.0f, TurnDirection::NoTurn, false);
        harness.renderer.commands->waitForFrames();
    }
    canvas.loopHeld = false;
    // What the frame spends on the recovery copy.
    state.counters["hand_over_us"] = benchmark::Counter(1e6 * handOverSeconds, benchmark::Counter::kAvgIterations);
}
// Twenty repetitions: on a shared machine, interleaved, their medians compare the two.
BENCHMARK(BM_EditToFrame)
    ->ArgNames({"disk_load", "overlays"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// One motion of a drag of a row's handle in the view, to its frame: the pick a motion over the view
// makes, the row's new width through the editor, the rebuild and the frame of the lighter mesh (the
// mesh of a moving view), timed until the GPU has finished it. Lit (0) and Zebra (1), beside
// BM_EditToFrame in the same run.
void BM_DragToFrame(benchmark::State& state)
{
    ShellHarness& harness = shell();
    WxCustomCanvas& canvas = harness.canvas();
    Renderer& renderer = harness.renderer;
    const QuietConsole quiet;
    renderer.surfaceMode = state.range(0) == 0 ? SurfaceMode::Lit : SurfaceMode::Zebra;
    const ShownOverlays overlays(harness.frame(), state.range(1) != 0);
    canvas.loopHeld = true;
    canvas.drawFrame(0.0f, TurnDirection::NoTurn, false);
    renderer.commands->waitForFrames();

    const VkExtent2D extent = renderer.swapchain->swapChainExtent;
    const ViewCamera camera = renderer.buffers->camera().viewCamera(extent.width, extent.height);
    // "Body Part 1", on the side that faces the eye, pulled out and back by a tenth.
    const std::vector<Vertex>& points = harness.app().generation.patchPoints;
    const Point3 grabbed = points[ControlRow::of(TeapotPart::Body, 4).pointEntries().at(3)].pos;
    const auto at = [&](float factor) { return *camera.project({grabbed[0] * factor, grabbed[1] * factor, grabbed[2]}); };
    const ScreenPoint targets[] = {at(1.1f), at(0.95f)};
    ViewShaping& shaping = *canvas.controller->shaping;
    const ScreenPoint start = at(1.0f);
    if (!shaping.press(camera, start.x, start.y)) {
        state.SkipWithError("no handle under the cursor");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const ScreenPoint& to = targets[step++ % 2];
        benchmark::DoNotOptimize(RowPicker::pick(shaping.handles(), camera, to.x, to.y));
        shaping.drag(camera, to.x, to.y);
        canvas.drawFrame(0.0f, TurnDirection::NoTurn, true);
        renderer.commands->waitForFrames();
    }
    shaping.cancel();
    renderer.surfaceMode = SurfaceMode::Lit;
    canvas.drawFrame(0.0f, TurnDirection::NoTurn, false);
    renderer.commands->waitForFrames();
    canvas.loopHeld = false;
}
BENCHMARK(BM_DragToFrame)->ArgNames({"zebra", "overlays"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame alone, full or lighter mesh, with or without the seams and combs, timed until the GPU
// has finished it: the edit-to-frame time less the rebuild.
void BM_OneFrame(benchmark::State& state)
{
    ShellHarness& harness = shell();
    WxCustomCanvas& canvas = harness.canvas();
    const bool lighter = state.range(0) != 0;
    const ShownOverlays overlays(harness.frame(), state.range(1) != 0);
    canvas.loopHeld = true;
    for (auto _ : state) {
        canvas.drawFrame(0.0f, TurnDirection::NoTurn, lighter);
        harness.renderer.commands->waitForFrames();
    }
    canvas.loopHeld = false;
}
BENCHMARK(BM_OneFrame)->ArgNames({"lighter", "overlays"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

double timeVkCube(int frames, int presentMode)
{
    std::ostringstream command;
    command << "vkcube --width " << kWidth << " --height " << kHeight << " --c " << frames << " --present_mode "
            << presentMode << " > /dev/null 2>&1";
    const Clock::time_point start = Clock::now();
    const int status = std::system(command.str().c_str());
    return status == 0 ? secondsSince(start) : -1.0;
}

// The same present mode as the panel's swapchain (mailbox when offered, else FIFO).
void BM_VkCubeFrameRate(benchmark::State& state)
{
    const int presentMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The difference of two runs leaves out vkcube's start-up.
        const double shortRun = timeVkCube(kVkCubeShortRun, presentMode);
        const double longRun = timeVkCube(kVkCubeLongRun, presentMode);
        if (shortRun < 0 || longRun < 0) {
            state.SkipWithError("vkcube failed");
            return;
        }
        state.SetIterationTime(longRun - shortRun);
        state.counters["fps"] = (kVkCubeLongRun - kVkCubeShortRun) / (longRun - shortRun);
    }
}
BENCHMARK(BM_VkCubeFrameRate)
    ->Arg(VK_PRESENT_MODE_MAILBOX_KHR)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The rebuild alone: wait for the frames in flight, generate the mesh, upload it.
void BM_GeometryRebuild(benchmark::State& state)
{
    ShellHarness& harness = shell();
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    const QuietConsole quiet;
    int step = 0;
    for (auto _ : state) {
        properties->heightScale.store(1.0f + 0.01f * static_cast<float>(step++ % 10));
        harness.renderer.rebuildGeometry(harness.app().generate());
    }
}
BENCHMARK(BM_GeometryRebuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The recovery copy's safe write, which the writer's thread runs after an edit: off the edit's way
// to its frame.
void BM_RecoveryWrite(benchmark::State& state)
{
    RecoveryFiles files(makeTemporaryDirectory());
    const TeapotProperties design;
    const DiskLoad load(state.range(0) != 0);
    for (auto _ : state) {
        files.write(design, "");
    }
    files.endNormally();
}
BENCHMARK(BM_RecoveryWrite)
    ->ArgName("disk_load")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RebuildResidentMemory(benchmark::State& state)
{
    ShellHarness& harness = shell();
    const QuietConsole quiet;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            harness.renderer.rebuildGeometry(harness.app().generate());
        }
        const long after10 = residentKilobytes();
        for (int i = 10; i < 1000; ++i) {
            harness.renderer.rebuildGeometry(harness.app().generate());
        }
        const long after1000 = residentKilobytes();
        state.counters["rss_after_10_kB"] = static_cast<double>(after10);
        state.counters["rss_after_1000_kB"] = static_cast<double>(after1000);
        state.counters["growth_percent"] = 100.0 * static_cast<double>(after1000 - after10) / static_cast<double>(after10);
    }
}
BENCHMARK(BM_RebuildResidentMemory)->Iterations(1)->Unit(benchmark::kSecond);




} // namespace

int main(int argc, char** argv)
{
    // lavapipe without layers and with the program's heap: its own speed, in its run directory.
    ProcessHeap::keepFreedMemoryMapped();
    setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 1);
    unsetenv("VK_INSTANCE_LAYERS");
    if (chdir(KW_RUN_DIR) != 0) {
        std::perror(KW_RUN_DIR);
        return 1;
    }
    gdk_set_allowed_backends("x11");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
