#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

// The built program, driven from outside with xdotool as a person would drive it.
namespace {

using namespace std::chrono_literals;

// Bounds on how long the program may take to react under software rendering; a working program
// answers far sooner.
constexpr auto kPatience = 30s;
constexpr auto kPoll = 200ms;
constexpr auto kSettle = 300ms;
constexpr int kMenuAttempts = 3;
constexpr auto kMenuPatience = 10s;

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds patience = kPatience)
{
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

std::vector<uint8_t> grab(const wxRect& area)
{
    return Screenshot::capture(area.x, area.y, area.width, area.height).rgb;
}

// The pixels once two grabs in a row agree, that is once the drawing has settled.
std::vector<uint8_t> steadyGrab(const wxRect& area)
{
    std::vector<uint8_t> previous = grab(area);
    std::vector<uint8_t> current;
    eventually([&] {
        std::this_thread::sleep_for(kSettle);
        current = grab(area);
        const bool same = current == previous;
        previous = current;
        return same;
    });
    return current;
}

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
    frame.Hide();
    // The loop sends the hiding to the X server before the program's own window comes up.
    shell.runFor(kSettle.count());
    return layout;
}

wxPoint windowOrigin(const std::string& window)
{
    std::istringstream geometry(output("xdotool getwindowgeometry --shell " + window));
    wxPoint origin;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) {
            origin.x = std::stoi(line.substr(2));
        } else if (line.rfind("Y=", 0) == 0) {
            origin.y = std::stoi(line.substr(2));
        }
    }
    return origin;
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
        std::string window = output("xdotool search --onlyvisible --name '^Kettlewright$' | head -n 1");
        window = window.substr(0, window.find('\n'));
        const wxPoint origin = windowOrigin(window);
        const wxRect drawing(layout.drawing.GetPosition() + origin, layout.drawing.GetSize());
        const wxRect heightRow(layout.heightRow.GetPosition() + origin, layout.heightRow.GetSize());

        // A click on the "Height" slider moves it, and the teapot is drawn with the new height.
        const std::vector<uint8_t> firstTeapot = steadyGrab(drawing);
        const wxPoint slider = layout.heightSliderLow + origin;
        runCommand("xdotool mousemove " + std::to_string(slider.x) + " " + std::to_string(slider.y) + " click 1");
        reshaped = eventually([&] { return grab(drawing) != firstTeapot; });

        // The clicked slider keeps the focus: Control with an arrow turns the view and leaves it be.
        const std::vector<uint8_t> lowTeapot = steadyGrab(drawing);
        const std::vector<uint8_t> rowBefore = steadyGrab(heightRow);
        runCommand("xdotool keydown ctrl Right sleep 0.8 keyup Right ctrl");
        turned = steadyGrab(drawing) != lowTeapot;
        sliderStayed = steadyGrab(heightRow) == rowBefore;

        // File, Exit: the menu by its mnemonic, then its last item. A busy machine may open the menu
        // late and lose the keys, so a person would try again.
        const auto closed = [] {
            return output("xdotool search --onlyvisible --name '^Kettlewright$' 2>/dev/null").empty();
        };
        for (int attempt = 0; attempt < kMenuAttempts && !closed(); ++attempt) {
            runCommand("xdotool key Escape sleep 0.3 key alt+f sleep 1 key Up sleep 0.5 key Return");
            eventually(closed, kMenuPatience);
        }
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
