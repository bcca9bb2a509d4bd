#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <string>

// The built program driven from outside with xdotool: the mouse in the view, the wheel over the
// control panel, Enter in "New Teapot" and View, Report.
namespace {

constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
constexpr const char* kRebuildMark = "BODY -> CLASS:";

// Where the main window's parts lie relative to its top left corner on this display.
struct Layout {
    wxRect drawing;
    wxRect controlPanel;
    wxPoint heightSlider; // the middle of the "Height" slider
};

Layout layoutOfTheMainWindow(ShellHarness& shell)
{
    WxCustomFrame& frame = shell.frame();
    const wxRect height = shell.placeInMainWindow(*frame.controlPanel->sliders.front());
    const Layout layout {shell.placeInMainWindow(*frame.canvas).Deflate(4),
                         shell.placeInMainWindow(*frame.controlPanel).Deflate(4),
                         height.GetPosition() + height.GetSize() / 2};
    shell.hideFromTheDesktop(frame);
    return layout;
}

std::string at(const wxPoint& point)
{
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ViewEndToEnd, DragTurnsHomeRestoresWheelOverASliderScrollsOnlyAndEnterConfirmsNewTeapot)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const Layout layout = layoutOfTheMainWindow(shell);

    bool dragTurned = false;
    bool homeRestored = false;
    bool wheelZoomed = false;
    bool homeRestoredZoom = false;
    bool panelScrolled = false;
    bool dialogOpened = false;
    bool enterClosedDialog = false;
    bool reportShown = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    // Fixed scrollbars: GTK's fading overlay scrollbars would make two reads of one page differ.
    program.environment = {"GTK_OVERLAY_SCROLLING=0"};
    program.whileRunning = [&](const std::string&) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("Kettlewright"));
        const wxRect drawing(layout.drawing.GetPosition() + origin, layout.drawing.GetSize());
        const wxRect panel(layout.controlPanel.GetPosition() + origin, layout.controlPanel.GetSize());
        const wxPoint middle = drawing.GetPosition() + drawing.GetSize() / 2;

        // A left drag across the view turns the teapot, already while the button is down; Home, with
        // the view focused by the drag's click, gives back the first picture pixel for pixel.
        const std::vector<uint8_t> start = Desktop::steadyGrab(drawing);
        runCommand("xdotool mousemove " + at(middle) + " mousedown 1 mousemove_relative -- 20 10");
        dragTurned = Desktop::eventually([&] { return Desktop::grab(drawing) != start; });
        runCommand("xdotool mousemove_relative -- 40 20 mouseup 1");
        runCommand("xdotool key Home");
        homeRestored = Desktop::eventually([&] { return Desktop::grab(drawing) == start; });

        // The wheel over the view brings the eye nearer; Home takes it back.
        runCommand("xdotool click --repeat 3 --delay 50 " + std::to_string(kWheelUp));
        wheelZoomed = Desktop::eventually([&] { return Desktop::grab(drawing) != start; });
        runCommand("xdotool key Home");
        homeRestoredZoom = Desktop::eventually([&] { return Desktop::grab(drawing) == start; });

        // The wheel over the "Height" slider scrolls the panel; no slider moves (counted below by
        // the rebuilds, which follow every change of the record).
        const std::vector<uint8_t> panelTop = Desktop::steadyGrab(panel);
        runCommand("xdotool mousemove " + at(layout.heightSlider + origin) + " click --repeat 3 --delay 100 " +
                   std::to_string(kWheelDown) + " mousemove " + at(middle));
        panelScrolled = Desktop::eventually([&] { return Desktop::grab(panel) != panelTop; });

        // File, New, then Enter: the dialog closes as OK closes it, with one rebuild.
        dialogOpened =
            Desktop::useMenu("key alt+f", "key n", [] { return !Desktop::findWindow("New Teapot").empty(); });
        if (dialogOpened) {
            runCommand("xdotool key Return");
            enterClosedDialog = Desktop::eventually([] { return Desktop::findWindow("New Teapot").empty(); });
        }

        // View, Report opens its window beside the main one.
        runCommand("xdotool mousemove " + at(middle) + " click 1 key ctrl+r");
        reportShown = Desktop::eventually([] { return !Desktop::findWindow("Kettlewright Report").empty(); });

        // The report window took the keyboard; File, Exit is the main window's.
        runCommand("xdotool windowfocus --sync " + Desktop::findWindow("Kettlewright"));
        Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(dragTurned) << "a drag did not turn the view";
    EXPECT_TRUE(homeRestored) << "Home did not give back the first picture";
    EXPECT_TRUE(wheelZoomed) << "the wheel did not move the eye";
    EXPECT_TRUE(homeRestoredZoom) << "Home did not give back the first picture after the wheel";
    EXPECT_TRUE(panelScrolled) << "the wheel over a slider did not scroll the panel";
    EXPECT_TRUE(dialogOpened) << "File, New showed no \"New Teapot\" dialog";
    EXPECT_TRUE(enterClosedDialog) << "Enter did not close the dialog";
    EXPECT_TRUE(reportShown) << "Control+R showed no report window";
    // The start-up generation and the dialog's one rebuild: the drag, the wheel and Home change no
    // record field, nor does the wheel over the slider.
    EXPECT_EQ(occurrences(result.standardOutput, kRebuildMark), 2u) << result.standardOutput;
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

} // namespace
