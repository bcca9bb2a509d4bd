#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/ControlRow.h"
#include "model/TeapotProperties.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/DialogCloser.h"
#include "tests/support/PresentCounter.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// X11 comes last: its macros (None, Bool...) would clash with the other headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// Bound on waits for a signal; a working program answers far sooner.
constexpr int kPatienceMilliseconds = 10000;
// How long the loop must present nothing to count as asleep, and how long an idle loop is watched.
constexpr auto kQuiet = std::chrono::milliseconds(1000);
constexpr int kIdleWatchMilliseconds = 1500;
constexpr int kFirstFailingId = wxID_HIGHEST + 1;
constexpr int kSecondFailingId = wxID_HIGHEST + 2;

bool black(int r, int g, int b) { return r < 8 && g < 8 && b < 8; }
// The surface's colours: grey-blue shades, red and green equal, lit.
bool surface(int r, int g, int b) { return b > 40 && b > r + 20 && std::abs(r - g) < 16; }
// The control net's colours: red without green.
bool controlNet(int r, int g, int b) { return r > g + 40 && b > 100; }

Screenshot captureCanvas(const WxCustomCanvas& canvas)
{
    const wxPoint origin = canvas.GetScreenPosition();
    const wxSize size = canvas.GetClientSize();
    return Screenshot::capture(origin.x, origin.y, size.x, size.y);
}

// Keys pressed and released through XTEST, as a person's keyboard does: the toolkit ignores
// synthetic key events. The main window gets the input focus first.
void typeKeys(const WxCustomFrame& frame, const std::string& action)
{
    const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(frame.GetHandle()));
    const std::string command = "xdotool windowfocus --sync " + std::to_string(window) + " " + action;
    ASSERT_EQ(runCommand(command), 0) << command;
}

class FrameLoop : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shell.start()); }

    ShellHarness shell;
};

TEST_F(FrameLoop, DrawsTheTeapotAndItsNetOverBlack)
{
    const Screenshot shot = shell.drawingWhen([](const Screenshot& s) { return s.count(controlNet) > 200; });
    ASSERT_GT(shot.width, 0);
    const int pixels = shot.width * shot.height;
    EXPECT_GT(shot.count(black), pixels / 2);
    EXPECT_GT(shot.count(surface), 2000);
    EXPECT_GT(shot.count(controlNet), 200);

    // Hiding the control points rebuilds the geometry without the net.
    TeapotProperties::instance()->showControlPoints.store(false);
    shell.canvas().markShapeChanged();
    EXPECT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, 5000));
    const Screenshot hidden = shell.drawingWhen([](const Screenshot& s) { return s.count(controlNet) == 0; });
    EXPECT_GT(hidden.count(surface), 2000);
    EXPECT_EQ(hidden.count(controlNet), 0);
}

// The overlay's colours: the highlight's amber, the free handles' white, the derived handles' grey.
bool highlight(int r, int g, int b) { return r > 230 && g > 170 && g < 210 && b < 30; }
bool freeHandle(int r, int g, int b) { return r >= 236 && g >= 236 && b >= 236 && r <= 246 && b <= 246; }
bool derivedHandle(int r, int g, int b) { return r == g && r >= 136 && r <= 144 && b >= 149 && b <= 157; }

void addHandles(ViewOverlay& overlay, const std::vector<Vertex>& points, TeapotPart part, int row, HandleLook look)
{
    for (std::size_t entry : ControlRow::of(part, row).pointEntries()) {
        overlay.handles.push_back({points[entry].pos, look});
    }
}

// The renderer draws the handles and the highlighted row it is given over the picture, and without
// them the picture is what it was, pixel for pixel.
TEST_F(FrameLoop, DrawsTheOverlayItIsGivenAndLeavesThePictureWithout)
{
    // The picture without the handles the drawing panel gives of its own.
    shell.renderer.overlay = ViewOverlay{};
    shell.canvas().requestFrame();
    const Screenshot plain = shell.drawingWhen(
        [](const Screenshot& s) { return s.count(controlNet) > 200 && s.count(freeHandle) < 1000; });
    ASSERT_GT(plain.width, 0);
    ASSERT_LT(plain.count(freeHandle), 1000);
    const std::vector<Vertex>& points = shell.app().generation.patchPoints;
    ViewOverlay overlay;
    for (int row = 0; row < 4; ++row) {
        addHandles(overlay, points, TeapotPart::Body, row, HandleLook::Free);
    }
    addHandles(overlay, points, TeapotPart::Body, 4, HandleLook::HighlightedFree);
    addHandles(overlay, points, TeapotPart::Lid, 1, HandleLook::Derived);
    for (const auto& curve : ControlRow::of(TeapotPart::Body, 4).curveEntries()) {
        overlay.highlightedCurves.push_back({points[curve[0]].pos, points[curve[1]].pos, points[curve[2]].pos,
                                             points[curve[3]].pos});
    }
    shell.renderer.overlay = overlay;
    shell.canvas().requestFrame();
    const Screenshot shown = shell.drawingWhen([](const Screenshot& s) { return s.count(highlight) > 300; });
    EXPECT_GT(shown.count(highlight), 300);
    EXPECT_GT(shown.count(freeHandle), plain.count(freeHandle) + 300);
    EXPECT_GT(shown.count(derivedHandle), plain.count(derivedHandle) + 40);

    shell.renderer.overlay = ViewOverlay{};
    shell.canvas().requestFrame();
    EXPECT_EQ(shell.drawingWhen([&](const Screenshot& s) { return s.rgb == plain.rgb; }).rgb, plain.rgb);
}

// With the control points hidden from the start, the net's slot never holds a buffer.
TEST(FrameLoopNetHidden, StartsAndDrawsTheSurfaceOnly)
{
    TeapotProperties::instance()->showControlPoints.store(false);
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const Screenshot shot = shell.drawingWhen([](const Screenshot& s) { return s.count(surface) > 2000; });
    EXPECT_GT(shot.count(surface), 2000);
    EXPECT_EQ(shot.count(controlNet), 0);

    TeapotProperties::instance()->showControlPoints.store(true);
    shell.canvas().markShapeChanged();
    EXPECT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, 5000));
    EXPECT_GT(shell.drawingWhen([](const Screenshot& s) { return s.count(controlNet) > 200; }).count(controlNet), 200);
}

// Runs the loop until no frame has been presented for a while: the loop has gone to sleep.
bool settles(ShellHarness& shell, const PresentCounter& presented)
{
    long seen = -1;
    auto quietSince = std::chrono::steady_clock::now();
    return shell.runUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (presented.frames() != seen) {
                seen = presented.frames();
                quietSince = now;
            }
            return seen > 0 && now - quietSince >= kQuiet;
        },
        kPatienceMilliseconds);
}

// With nothing changing, the program draws nothing; Control with an arrow held down turns the view
// frame after frame, until the key is let go.
TEST_F(FrameLoop, IdleDrawsNoFramesAndAHeldTurnKeyDraws)
{
    PresentCounter presented;
    ASSERT_TRUE(settles(shell, presented)) << "the start-up frames never ended";
    presented.reset();
    shell.runFor(kIdleWatchMilliseconds);
    EXPECT_EQ(presented.frames(), 0);

    const float& rotationY = shell.app().renderer->buffers->rotationY;
    const float before = rotationY;
    typeKeys(shell.frame(), "keydown ctrl+Right");
    const bool turning = shell.runUntil([&] { return presented.frames() >= 5 && rotationY != before; }, 20000);
    typeKeys(shell.frame(), "keyup ctrl+Right");
    EXPECT_TRUE(turning) << presented.frames() << " frames";

    // The loop sees the key go up and sleeps again.
    ASSERT_TRUE(settles(shell, presented)) << "the view went on turning after the key went up";
    const long afterRelease = presented.frames();
    const float stopped = rotationY;
    shell.runFor(kIdleWatchMilliseconds);
    EXPECT_EQ(presented.frames(), afterRelease);
    EXPECT_EQ(rotationY, stopped);
}

// A turning view may be drawn with the lighter mesh; the frame after it stops shows the full mesh,
// the same pixels as a frame drawn at that angle with no turning at all.
TEST_F(FrameLoop, StoppedViewShowsTheFullMesh)
{
    WxCustomCanvas& canvas = shell.canvas();
    const float& rotationY = shell.app().renderer->buffers->rotationY;
    shell.frame().rotateEnabled = true;
    canvas.requestFrame();
    ASSERT_TRUE(shell.runUntil([&] { return rotationY != 0.0f && canvas.lighterShown; }, kPatienceMilliseconds));
    // Stopped as a released key stops it: nothing asks for a frame. The frame that clears the flag
    // has been presented.
    shell.frame().rotateEnabled = false;
    ASSERT_TRUE(shell.runUntil([&] { return !canvas.lighterShown; }, kPatienceMilliseconds));
    const float angle = rotationY;
    const Screenshot stopped = captureCanvas(canvas);

    const PresentCounter presented;
    canvas.requestFrame();
    ASSERT_TRUE(shell.runUntil([&] { return presented.frames() > 0; }, kPatienceMilliseconds));
    const Screenshot still = captureCanvas(canvas);
    ASSERT_EQ(rotationY, angle);
    ASSERT_GT(stopped.width, 0);
    EXPECT_GT(stopped.count(surface), 2000);
    EXPECT_TRUE(stopped.rgb == still.rgb);
}

TEST_F(FrameLoop, ToolkitWorkRunsBetweenFramesAndClosingEndsTheLoop)
{
    shell.frame().rotateEnabled = true;
    shell.canvas().requestFrame();
    const float& rotationY = shell.app().renderer->buffers->rotationY;
    EXPECT_TRUE(shell.runUntil([&] { return rotationY != 0.0f; }, kPatienceMilliseconds)); // frames are being drawn
    const float turned = rotationY;

    bool deferredRan = false;
    shell.frame().CallAfter([&] { deferredRan = true; });
    EXPECT_TRUE(shell.runUntil([&] { return deferredRan; }, 3000));
    EXPECT_TRUE(shell.runUntil([&] { return rotationY != turned; }, kPatienceMilliseconds)); // and frames go on

    shell.frame().CallAfter([&] { shell.frame().Close(); });
    shell.runFor(5000);
    EXPECT_TRUE(shell.loopLeftByProgram);
    EXPECT_FALSE(shell.fatalError);
}

TEST_F(FrameLoop, SeveralChangesBetweenFramesRebuildOnce)
{
    std::ostringstream console;
    std::streambuf* saved = std::cout.rdbuf(console.rdbuf());
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    for (int change = 0; change < 3; ++change) {
        properties->heightScale.store(1.1f + 0.1f * static_cast<float>(change));
        shell.canvas().markShapeChanged();
    }
    const bool rebuilt = shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, 5000);
    shell.runFor(200);
    std::cout.rdbuf(saved);
    EXPECT_TRUE(rebuilt);
    // Each generation prints one "BODY -> CLASS" line.
    std::size_t generations = 0;
    for (std::size_t at = console.str().find("BODY -> CLASS"); at != std::string::npos;
         at = console.str().find("BODY -> CLASS", at + 1)) {
        ++generations;
    }
    EXPECT_EQ(generations, 1u);
}

TEST_F(FrameLoop, EmptyPanelKeepsItsSwapchain)
{
    WxCustomCanvas& canvas = shell.canvas();
    const VkSwapchainKHR before = shell.app().renderer->swapchain->swapChain;
    for (const wxSize& empty : {wxSize(0, 300), wxSize(300, 0)}) {
        canvas.SetSize(empty);
        wxSizeEvent event(empty, canvas.GetId());
        event.SetEventObject(&canvas);
        canvas.OnResize(event);
        EXPECT_EQ(shell.app().renderer->swapchain->swapChain.get(), before);
    }
}

// A frame that finds the swapchain outdated while the panel has no area makes no swapchain of that
// size: the loop sleeps, and draws again, the waiting shape change included, once the panel has an area.
TEST_F(FrameLoop, EmptyPanelWaitsForAnAreaBeforeDrawing)
{
    PresentCounter presented;
    ASSERT_TRUE(settles(shell, presented)) << "the start-up frames never ended";
    WxCustomCanvas& canvas = shell.canvas();
    Renderer& renderer = *shell.app().renderer;
    const wxSize full = canvas.GetSize();
    const VkSwapchainKHR before = renderer.swapchain->swapChain;
    canvas.SetSize(wxSize(full.x, 0));
    renderer.rebuildSwapchain(); // what a frame does after VK_ERROR_OUT_OF_DATE_KHR
    EXPECT_TRUE(renderer.swapchainStale);
    EXPECT_EQ(renderer.swapchain->swapChain.get(), before);

    presented.reset();
    canvas.markShapeChanged();
    shell.runFor(kIdleWatchMilliseconds);
    EXPECT_EQ(presented.frames(), 0);
    EXPECT_TRUE(canvas.shapeChanged.load());

    canvas.SetSize(full);
    EXPECT_TRUE(shell.runUntil([&] { return !canvas.shapeChanged.load() && presented.frames() > 0; }, 5000));
    EXPECT_FALSE(renderer.swapchainStale);
    EXPECT_NE(renderer.swapchain->swapChain.get(), before);
    EXPECT_FALSE(canvas.frameFailed);
}

TEST_F(FrameLoop, FailingFrameIsReportedOnceAndEndsTheLoop)
{
    std::vector<std::string> boxes;
    DialogCloser::start([&](const std::string& title, const std::string& text) { boxes.push_back(title + "|" + text); });
    shell.frame().rotateEnabled = true;
    shell.canvas().requestFrame();
    const float& rotationY = shell.app().renderer->buffers->rotationY;
    ASSERT_TRUE(shell.runUntil([&] { return rotationY != 0.0f; }, kPatienceMilliseconds)); // frames are being drawn

    shell.canvas().failFrame("failed to acquire swap chain image!");
    shell.canvas().failFrame("failed to acquire swap chain image!");
    const float stopped = shell.app().renderer->buffers->rotationY;
    shell.runFor(5000);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Vulkan Error|Error encountered trying to create the Vulkan canvas:\n"
                        "failed to acquire swap chain image!");
    EXPECT_TRUE(shell.loopLeftByProgram);
    EXPECT_EQ(shell.app().renderer->buffers->rotationY, stopped); // no frame after the failure
    ASSERT_TRUE(shell.fatalError);
    try {
        std::rethrow_exception(shell.fatalError);
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("failed to acquire swap chain image!"), std::string::npos);
    }
}

// Errors of any type escaping any handler after start-up take the one fatal path: the first shows
// one box and is kept for main (standard error, exit code 1); drawing stops; the loop ends.
TEST_F(FrameLoop, ErrorsOfAnyTypeEscapingHandlersShowOneBoxAndEndTheLoop)
{
    std::vector<std::string> boxes;
    float atTheBox = 0.0f;
    DialogCloser::start([&](const std::string& title, const std::string& text) {
        boxes.push_back(title + "|" + text);
        atTheBox = shell.app().renderer->buffers->rotationY;
    });
    shell.frame().rotateEnabled = true;
    ASSERT_TRUE(shell.runUntil([&] { return shell.app().renderer->buffers->rotationY != 0.0f; }, kPatienceMilliseconds));

    // Two handlers fail one after the other, neither with a std::runtime_error.
    shell.frame().Bind(wxEVT_MENU, [](wxCommandEvent&) { throw std::out_of_range("vector::_M_range_check"); },
                       kFirstFailingId);
    shell.frame().Bind(wxEVT_MENU, [](wxCommandEvent&) { throw 7; }, kSecondFailingId);
    for (int id : {kFirstFailingId, kSecondFailingId}) {
        wxQueueEvent(&shell.frame(), new wxCommandEvent(wxEVT_MENU, id));
    }
    shell.runUntil([] { return false; }, kPatienceMilliseconds);

    EXPECT_EQ(boxes, std::vector<std::string>{"Kettlewright Error|vector::_M_range_check"});
    EXPECT_TRUE(shell.loopLeftByProgram);
    EXPECT_EQ(shell.app().renderer->buffers->rotationY, atTheBox); // no frame while and after the box shows
    ASSERT_TRUE(shell.fatalError);
    EXPECT_THROW(std::rethrow_exception(shell.fatalError), std::out_of_range);
}

TEST(FatalErrorText, NamesWhatAnyExceptionSays)
{
    EXPECT_EQ(WxCustomApp::errorText(std::make_exception_ptr(std::logic_error("broken rule"))), "broken rule");
    EXPECT_EQ(WxCustomApp::errorText(std::make_exception_ptr(std::bad_alloc())), "std::bad_alloc");
    EXPECT_EQ(WxCustomApp::errorText(std::make_exception_ptr(7)), "unknown error (not a std::exception)");
}

} // namespace
