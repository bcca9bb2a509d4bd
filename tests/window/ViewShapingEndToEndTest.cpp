#include "app/WxCustomCanvas.h"
#include "app/ControlPanel.h"
#include "app/DesignCommands.h"
#include "app/ViewShaping.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomFrame.h"
#include "edit/DesignEditor.h"
#include "edit/SliderUnits.h"
#include "edit/ViewCamera.h"
#include "model/ControlRow.h"
#include "model/DesignFile.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include <unistd.h>

// X11 comes last: its macros (None, Bool...) would clash with the other headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Shaping the teapot in the view, driven with the pointer and the keys through XTEST as a person
// would, on the real window in this process: every step waits for what the program shows.
namespace {

constexpr int kPatienceMilliseconds = 30000;
constexpr int kBodyPart1 = 4; // bodyDeltas index of the "Body Part 1" row
constexpr float kBodyPart1Width = 3.5f;
constexpr float kDraggedWidth = 4.2f;
// A body ring's point on the side that faces the start view's eye, where neither handle nor spout sits.
constexpr std::size_t kFacing = 3;
// A point of the upper body that faces the start view's eye, between the spout's handles and the body's.
constexpr std::size_t kProbedPatch = 4;
constexpr double kProbedU = 0.45;
constexpr double kProbedV = 0.55;

// The shell started and its main window asked for; the suites below differ in how far they let it get.
class ViewShapingOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        frame = &shell.frame();
        canvas = &shell.canvas();
    }

    // The screen pixel where a model point shows.
    std::string onScreen(const Point3& point) const
    {
        const std::optional<ScreenPoint> seen = shell.camera().project(point);
        EXPECT_TRUE(seen.has_value());
        // Asked of the window system: where the view is on screen now.
        const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
        return std::to_string(origin.x + static_cast<int>(std::floor(seen->x))) + " " +
            std::to_string(origin.y + static_cast<int>(std::floor(seen->y)));
    }

    // The point a row's handle stands on, as last drawn.
    Point3 handle(TeapotPart part, int row, std::size_t column = kFacing) const
    {
        return shell.app().generation.patchPoints.at(ControlRow::of(part, row).pointEntries().at(column)).pos;
    }

    void xdotool(const std::string& actions) const { ASSERT_EQ(runCommand("xdotool " + actions), 0) << actions; }

    // Keys go to the window that has the input focus: the main window gets it first.
    void keys(const std::string& names) const
    {
        const unsigned long window = gdk_x11_window_get_xid(gtk_widget_get_window(frame->GetHandle()));
        xdotool("windowfocus --sync " + std::to_string(window) + " key " + names);
    }

    bool until(const std::function<bool()>& condition) { return shell.runUntil(condition, kPatienceMilliseconds); }

    std::string status() const { return frame->GetStatusBar()->GetStatusText().ToStdString(); }
    std::string design() const { return DesignFile::format(frame->editor->design()); }
    float bodyWidth(int row) const { return frame->editor->design().bodyDeltas[row].load(); }
    bool settled() const { return !canvas->shapeChanged.load(); }

    ShellHarness shell;
    WxCustomFrame* frame = nullptr;
    WxCustomCanvas* canvas = nullptr;
};

// The main window on the screen before the first step.
class ViewShapingEndToEnd : public ViewShapingOnScreen {
protected:
    void SetUp() override
    {
        ViewShapingOnScreen::SetUp();
        if (!HasFatalFailure()) {
            ASSERT_TRUE(shell.runUntilShown());
        }
    }
};

// The first step is taken before the program has run its loop once.
using ViewShapingFirstShown = ViewShapingOnScreen;

// Under load the X server had mapped the window and moved the pointer over a handle before the program
// read a single event of either. GDK then dropped the move, as it does with motion hints for a motion
// older than its last query of the pointer, and the hover never came. The same order, without load.
TEST_F(ViewShapingFirstShown, AMoveMadeBeforeTheProgramSawItsWindowMappedReachesTheHover)
{
    // The server has mapped the window; the program has read none of the events that brought.
    gdk_display_sync(gdk_display_get_default());
    xdotool("mousemove " + onScreen(handle(TeapotPart::Body, kBodyPart1)));
    EXPECT_TRUE(until([&] { return status() == "Body Part 1: 3.500000"; })) << status();
}

// With the probe on (Ctrl+7), the status bar reads the curvature of the body under the pointer at the
// point aimed at; a handle's text wins over it, and with the probe off again the bar says nothing there.
TEST_F(ViewShapingEndToEnd, TheProbeReadsTheBodyUnderThePointer)
{
    const SurfaceSample aimed = shell.app().generation.sampleAt(kProbedPatch, kProbedU, kProbedV);
    const std::string overBody = onScreen({float(aimed.position[0]), float(aimed.position[1]), float(aimed.position[2])});
    xdotool("mousemove " + overBody);
    keys("ctrl+7");
    ASSERT_TRUE(until([&] { return frame->GetMenuBar()->IsChecked(WxCustomFrame::kCurvatureProbeId); }));
    const std::regex reading(R"(Body, patch 4 \(u (0\.\d\d), v (0\.\d\d)\): H -?\d+\.\d{3}, K -?\d+\.\d{3}, radii \S+ / \S+)");
    std::smatch parts;
    EXPECT_TRUE(until([&] {
        const std::string text = status();
        return std::regex_match(text, parts, reading);
    })) << status();
    ASSERT_EQ(parts.size(), 3u);
    // Within a pixel's worth of the point aimed at.
    EXPECT_NEAR(std::stod(parts[1].str()), kProbedU, 0.02);
    EXPECT_NEAR(std::stod(parts[2].str()), kProbedV, 0.02);

    xdotool("mousemove " + onScreen(handle(TeapotPart::Body, kBodyPart1)));
    EXPECT_TRUE(until([&] { return status() == "Body Part 1: 3.500000"; })) << status();
    xdotool("mousemove " + overBody);
    EXPECT_TRUE(until([&] { return status().rfind("Body, patch 4 (", 0) == 0; })) << status();

    keys("ctrl+7");
    EXPECT_TRUE(until([&] { return status().empty(); })) << status();
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(WxCustomFrame::kCurvatureProbeId));
}

TEST_F(ViewShapingEndToEnd, HoverDragUndoEscapePageUpDerivedRowsAndTurning)
{
    const std::string original = design();
    const Point3 grabbed = handle(TeapotPart::Body, kBodyPart1);
    ASSERT_NEAR(std::hypot(grabbed[0], grabbed[1]), kBodyPart1Width / 2.0f, 1e-5f);

    // Over a handle, the status bar names the row as its slider does.
    xdotool("mousemove " + onScreen(grabbed));
    EXPECT_TRUE(until([&] { return status() == "Body Part 1: 3.500000"; })) << status();

    // A drag outward to where the row is 4.2 wide, in steps, one undo step in all.
    const float reach = kDraggedWidth / kBodyPart1Width;
    const auto outward = [&](float factor) {
        return onScreen({grabbed[0] * factor, grabbed[1] * factor, grabbed[2]});
    };
    // Each motion is waited for: the drag follows the cursor as it goes.
    xdotool("mousedown 1");
    ASSERT_TRUE(until([&] { return canvas->controller->shaping->holding(); }));
    xdotool("mousemove " + outward(1.1f));
    EXPECT_TRUE(until([&] { return bodyWidth(kBodyPart1) > kBodyPart1Width; }));
    xdotool("mousemove " + outward(reach));
    EXPECT_TRUE(until([&] { return std::abs(bodyWidth(kBodyPart1) - kDraggedWidth) < 0.01f * kDraggedWidth; }))
        << bodyWidth(kBodyPart1);
    xdotool("mouseup 1");
    ASSERT_TRUE(until([&] { return !canvas->controller->shaping->holding() && settled(); }));
    const float dragged = bodyWidth(kBodyPart1);
    EXPECT_NEAR(dragged, kDraggedWidth, 0.01f * kDraggedWidth);
    // The slider and the status bar show it.
    const std::string shown = "Body Part 1: " + std::to_string(SliderUnits::value(SliderUnits::position(dragged, BodyRow), BodyRow));
    EXPECT_TRUE(until([&] { return status() == shown; })) << status() << " against " << shown;
    bool sliderShows = false;
    for (std::size_t i = 0; i < frame->controlPanel->sliderLabels.size(); ++i) {
        const SliderBinding& binding = frame->controlPanel->sliderLabels[i];
        if (binding.kind == BodyRow && binding.row == kBodyPart1) {
            sliderShows = frame->controlPanel->sliders[i]->GetValue() == SliderUnits::position(dragged, BodyRow) &&
                binding.label->GetLabel().ToStdString() == shown;
        }
    }
    EXPECT_TRUE(sliderShows);
    // Saved and read back.
    const std::string path = ::testing::TempDir() + "/dragged-" + std::to_string(getpid()) + ".teapot";
    frame->designCommands->saveDesign(path);
    TeapotProperties saved;
    DesignFile::read(path, saved);
    EXPECT_NEAR(saved.bodyDeltas[kBodyPart1].load(), kDraggedWidth, 0.01f * kDraggedWidth);

    // Ctrl+Z puts the design back exactly.
    keys("ctrl+z");
    EXPECT_TRUE(until([&] { return design() == original && settled(); }));
    EXPECT_FALSE(frame->editor->canUndo());

    // Escape in the middle of a drag puts the row back and ends the drag; no step is made.
    xdotool("mousemove " + onScreen(grabbed));
    EXPECT_TRUE(until([&] { return status() == "Body Part 1: 3.500000"; })) << status();
    xdotool("mousedown 1");
    ASSERT_TRUE(until([&] { return canvas->controller->shaping->holding(); }));
    xdotool("mousemove " + outward(1.1f));
    EXPECT_TRUE(until([&] { return bodyWidth(kBodyPart1) > kBodyPart1Width; }));
    keys("Escape");
    EXPECT_TRUE(until([&] { return !canvas->controller->shaping->holding() && design() == original; }));
    xdotool("mouseup 1");
    until([&] { return settled(); });
    EXPECT_EQ(design(), original);
    EXPECT_FALSE(frame->editor->canUndo());
    EXPECT_TRUE(frame->editor->canRedo());

    // A click selects the row; Page Up moves it by its slider's page, one step.
    xdotool("mousemove " + onScreen(handle(TeapotPart::Body, kBodyPart1)) + " mousedown 1");
    ASSERT_TRUE(until([&] { return canvas->controller->shaping->holding(); }));
    xdotool("mouseup 1");
    ASSERT_TRUE(until([&] { return !canvas->controller->shaping->holding(); }));
    EXPECT_EQ(design(), original);
    const int32_t before = SliderUnits::position(bodyWidth(kBodyPart1), BodyRow);
    const int32_t page = PanelLayout::of(frame->editor->design()).find(BodyRow, kBodyPart1)->pageSize;
    keys("Prior");
    EXPECT_TRUE(until([&] { return SliderUnits::position(bodyWidth(kBodyPart1), BodyRow) == before + page; }))
        << SliderUnits::position(bodyWidth(kBodyPart1), BodyRow) << " against " << before << " + " << page;
    keys("ctrl+z");
    EXPECT_TRUE(until([&] { return design() == original && settled(); }));

    // With the body in C1, its first row is set by continuity: the status says so and it does not move.
    TeapotProperties c1;
    c1.copyFrom(frame->editor->design());
    c1.continuityClass[0].store(1);
    const Point3 asFree = handle(TeapotPart::Body, kBodyPart1);
    frame->editor->replaceDesign(c1);
    ASSERT_TRUE(until([&] { return settled() && handle(TeapotPart::Body, kBodyPart1) != asFree; }));
    const std::string derivedDesign = design();
    const Point3 derived = handle(TeapotPart::Body, kBodyPart1);
    xdotool("mousemove " + onScreen(derived));
    EXPECT_TRUE(until([&] { return status() == "Body Part 1: set by C1 continuity"; })) << status();
    const float turnedBefore = shell.renderer.buffers->rotationY;
    // Once the pointer has left the handles the status bar is empty: by then the drag has been handled.
    const wxPoint corner = canvas->ClientToScreen(wxPoint(20, 20));
    const std::string cornerPixel = std::to_string(corner.x) + " " + std::to_string(corner.y);
    xdotool("mousedown 1");
    ASSERT_TRUE(until([&] { return canvas->controller->shaping->holding(); }));
    xdotool("mousemove " + onScreen({derived[0] * 1.2f, derived[1] * 1.2f, derived[2]}));
    xdotool("mouseup 1");
    EXPECT_TRUE(until([&] { return !canvas->controller->shaping->holding(); }));
    xdotool("mousemove " + cornerPixel);
    EXPECT_TRUE(until([&] { return status().empty() && settled(); }));
    EXPECT_EQ(design(), derivedDesign);
    EXPECT_EQ(shell.renderer.buffers->rotationY, turnedBefore);

    // Away from every handle a drag turns the view as before.
    xdotool("mousedown 1");
    xdotool("mousemove_relative -- 40 0");
    EXPECT_TRUE(until([&] { return shell.renderer.buffers->rotationY != turnedBefore; }));
    xdotool("mouseup 1");
    EXPECT_EQ(design(), derivedDesign);
    EXPECT_EQ(status(), "");
}

} // namespace
