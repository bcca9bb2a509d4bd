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

// The built program, driven from outside with xdotool as a person would drive it.
namespace {

// Where the main window's parts lie relative to its top left corner on this display.
struct WindowLayout {
    wxRect drawing;
    wxRect heightRow; // the "Height" slider with its label
    wxPoint heightSliderLow; // a fifth along the "Height" slider: away from its value and its ends
};

// Laid out by the real main window in this process, which is then hidden again.
WindowLayout layoutOfTheMainWindow(ShellHarness& shell)
{
    WxCustomFrame& frame = shell.frame();
    const wxPoint origin = frame.GetScreenPosition();
    const auto relative = [&](const wxWindow* window) {
        return wxRect(window->GetScreenPosition() - origin, window->GetSize());
    };
    const wxSlider* height = frame.sliders.front();
    const WindowLayout layout {
        relative(frame.canvas).Deflate(4), relative(height).Union(relative(frame.sliderLabels.front().label)),
        relative(height).GetPosition() + wxPoint(height->GetSize().x / 5, height->GetSize().y / 2)};
    shell.hideFromTheDesktop(frame);
    return layout;
}

TEST(ProgramEndToEnd, SliderReshapesControlArrowTurnsTheViewAndFileExitEndsWithCodeZero)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const WindowLayout layout = layoutOfTheMainWindow(shell);

    bool reshaped = false;
    bool turned = false;
    bool sliderStayed = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [&](const std::string&) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("Kettlewright"));
        const wxRect drawing(layout.drawing.GetPosition() + origin, layout.drawing.GetSize());
        const wxRect heightRow(layout.heightRow.GetPosition() + origin, layout.heightRow.GetSize());

        // A click on the "Height" slider moves it, and the teapot is drawn with the new height.
        const std::vector<uint8_t> firstTeapot = Desktop::steadyGrab(drawing);
        const wxPoint slider = layout.heightSliderLow + origin;
        runCommand("xdotool mousemove " + std::to_string(slider.x) + " " + std::to_string(slider.y) + " click 1");
        reshaped = Desktop::eventually([&] { return Desktop::grab(drawing) != firstTeapot; });

        // The clicked slider keeps the focus: Control with an arrow turns the view and leaves it be.
        const std::vector<uint8_t> lowTeapot = Desktop::steadyGrab(drawing);
        const std::vector<uint8_t> rowBefore = Desktop::steadyGrab(heightRow);
        // Held until the drawing has turned, however long a busy machine takes to show it.
        runCommand("xdotool keydown ctrl keydown Right");
        turned = Desktop::eventually([&] { return Desktop::grab(drawing) != lowTeapot; });
        runCommand("xdotool keyup Right keyup ctrl");
        sliderStayed = Desktop::steadyGrab(heightRow) == rowBefore;

        Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(reshaped) << "the drawing did not follow the slider";
    EXPECT_TRUE(turned) << "Control and Right did not turn the view";
    EXPECT_TRUE(sliderStayed) << "Control and Right moved the focused slider";
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

} // namespace
