#include "app/ControlPanel.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "edit/DesignEditor.h"
#include "model/ControlRow.h"
#include "model/DesignFile.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <wx/slider.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The built program once through a person's whole session and once on a design it refuses. Built with
// the sanitizers (KW_SANITIZE), each run is checked by them as well: a memory fault, undefined behaviour
// or a leak ends the program with their report on standard error, which the run must not have.
namespace {

constexpr const char* kDesignName = "smoke.teapot";
constexpr const char* kDesign = "# a shaped design\nheightScale = 1.2\nspoutExtraScale = 0.2\n";
constexpr const char* kTitle = "smoke.teapot - Kettlewright";
constexpr const char* kEditedTitle = "\\*smoke.teapot - Kettlewright";
constexpr int kPatienceMilliseconds = 30000;
// The "Body Part 1" row, and its point on the side that faces the start view's eye, away from the
// handle and the spout.
constexpr int kBodyPart1 = 4;
constexpr std::size_t kFacing = 3;
constexpr float kOutward = 1.15f;

// Where the main window's parts lie relative to its top left corner, for the design this test starts with.
struct Places {
    wxRect drawing;
    wxPoint handleScaleSlider; // a fifth along the handle's "Scale" slider
    wxPoint bodyPoint;         // the "Body Part 1" handle
    wxPoint bodyPointOutward;  // where a drag takes it a little wider
};

std::string xdotoolAt(const std::string& action, const wxPoint& point)
{
    return "xdotool " + action + " " + std::to_string(point.x) + " " + std::to_string(point.y);
}

// Laid out by the real main window in this process showing the same design, which is then hidden again.
// The view fits the teapot, so the handle is found after the same click on the slider as the program's.
Places placesOfTheMainWindow(ShellHarness& shell, const TeapotProperties& design)
{
    WxCustomFrame& frame = shell.frame();
    const auto settled = [&] { return !frame.canvas->shapeChanged.load(); };
    frame.editor->replaceDesign(design);
    EXPECT_TRUE(shell.runUntil(settled, kPatienceMilliseconds));
    EXPECT_TRUE(shell.runUntilShown());

    const wxRect drawing = shell.placeInMainWindow(*frame.canvas);
    Places places {wxRect(drawing).Deflate(4), {}, {}, {}};
    const ControlPanel& panel = *frame.controlPanel;
    for (std::size_t i = 0; i < panel.sliders.size(); ++i) {
        if (panel.sliderLabels[i].kind == HandleScale) {
            const wxSlider& slider = *panel.sliders[i];
            places.handleScaleSlider = shell.placeInMainWindow(slider).GetPosition() +
                wxPoint(slider.GetSize().x / 5, slider.GetSize().y / 2);
        }
    }
    const float scaleBefore = frame.editor->design().handleExtraScale.load();
    runCommand(xdotoolAt("mousemove", places.handleScaleSlider + frame.GetScreenPosition()) + " click 1");
    EXPECT_TRUE(shell.runUntil([&] { return frame.editor->design().handleExtraScale.load() != scaleBefore && settled(); },
                               kPatienceMilliseconds));

    const auto inWindow = [&](const Point3& point) {
        const std::optional<ScreenPoint> seen = shell.camera().project(point);
        EXPECT_TRUE(seen.has_value());
        return drawing.GetPosition() +
            (seen ? wxPoint(static_cast<int>(std::floor(seen->x)), static_cast<int>(std::floor(seen->y))) : wxPoint());
    };
    const Point3 body = shell.app().generation.patchPoints.at(ControlRow::of(TeapotPart::Body, kBodyPart1).pointEntries().at(kFacing)).pos;
    places.bodyPoint = inWindow(body);
    places.bodyPointOutward = inWindow({body[0] * kOutward, body[1] * kOutward, body[2]});
    shell.hideFromTheDesktop(frame);
    return places;
}

std::string writeDesign(const std::string& name, const std::string& text)
{
    const std::string path = makeTemporaryDirectory() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// The sanitizers' reports in a run's standard error, from their first line on: AddressSanitizer and
// LeakSanitizer begin theirs with "==PID==", UndefinedBehaviorSanitizer with "FILE:LINE:COLUMN: runtime error:".
bool beginsAReport(const std::string& line)
{
    const std::size_t pidEnd = line.rfind("==", 0) == 0 ? line.find("==", 2) : std::string::npos;
    const bool pidMark = pidEnd != std::string::npos && pidEnd > 2 &&
        line.find_first_not_of("0123456789", 2) == pidEnd;
    return pidMark || line.find(": runtime error: ") != std::string::npos;
}

std::string sanitizerFindings(const std::string& standardError)
{
    std::istringstream lines(standardError);
    std::size_t at = 0;
    for (std::string line; std::getline(lines, line); at += line.size() + 1) {
        if (beginsAReport(line)) {
            return standardError.substr(at);
        }
    }
    return "";
}

TEST(ProgramSmoke, ADesignIsShapedBySliderAndHandleExportedAsASolidUndoneAndClosed)
{
    const std::string path = writeDesign(kDesignName, kDesign);
    TeapotProperties design;
    DesignFile::read(path, design);
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const Places places = placesOfTheMainWindow(shell, design);

    bool sliderEdited = false, handleDragged = false, exported = false, undone = false, closed = false;
    std::string solid;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.arguments = {path};
    program.windowTitle = kTitle;
    program.whileRunning = [&](const std::string& runDirectory) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow(kTitle));
        const wxRect drawing(places.drawing.GetPosition() + origin, places.drawing.GetSize());
        const auto changesFrom = [&](const std::vector<uint8_t>& picture) {
            return Desktop::eventually([&] { return Desktop::grab(drawing) != picture; });
        };

        // A click on the handle's "Scale" slider is an edit: the title is marked.
        const std::vector<uint8_t> opened = Desktop::steadyGrab(drawing);
        runCommand(xdotoolAt("mousemove", places.handleScaleSlider + origin) + " click 1");
        sliderEdited = changesFrom(opened) &&
            Desktop::eventually([] { return !Desktop::findWindow(kEditedTitle).empty(); });

        // The "Body Part 1" handle is pulled outward; hovering it highlights it first.
        const std::vector<uint8_t> slid = Desktop::steadyGrab(drawing);
        runCommand(xdotoolAt("mousemove", places.bodyPoint + origin));
        const bool hovered = changesFrom(slid);
        const std::vector<uint8_t> highlighted = Desktop::steadyGrab(drawing);
        runCommand("xdotool mousedown 1");
        runCommand(xdotoolAt("mousemove", places.bodyPointOutward + origin));
        handleDragged = hovered && changesFrom(highlighted);
        runCommand("xdotool mouseup 1");

        // File, Export As with a 3MF name: the solid, written behind its progress dialog and confirmed.
        const bool dialogOpened = Desktop::useMenu("key ctrl+e", [] { return !Desktop::findWindow("Export As").empty(); });
        ASSERT_TRUE(dialogOpened) << "Ctrl+E opened no dialog";
        // Typed slowly: the name field's completion may drop keys typed faster on a busy machine.
        for (const std::string command : {"key ctrl+a", "type --delay 80 Smoke.3mf", "key Return"}) {
            runCommand("xdotool " + command);
        }
        exported = Desktop::eventually([&] {
            return readText(runDirectory + "/stderr.txt").find("kw-dialog: Export As|") != std::string::npos;
        });
        solid = readText(runDirectory + "/Smoke.3mf");

        // Undo takes back the drag, not the slider: the drawing is the slider's again. The pointer
        // is away from the handle by then, which went back where it was.
        runCommand("xdotool key ctrl+z");
        undone = Desktop::eventually([&] { return Desktop::grab(drawing) == slid; });
        closed = Desktop::exitThroughFileMenu(".*Kettlewright", true);
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(sliderEdited) << "the slider's click made no edit";
    EXPECT_TRUE(handleDragged) << "the handle was not dragged";
    EXPECT_TRUE(exported) << "no box followed the export";
    EXPECT_EQ(solid.rfind("PK", 0), 0u) << "no 3MF package was written";
    EXPECT_TRUE(undone) << "Ctrl+Z did not bring back the drawing before the drag";
    EXPECT_TRUE(closed) << "File, Exit did not close the window";
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(sanitizerFindings(result.standardError), "");
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
}

// Refused before any window: whatever box tells the person so is answered, and nothing is left behind.
TEST(ProgramSmoke, ADamagedDesignIsRefusedWithCodeTwo)
{
    const std::string path = writeDesign("damaged.teapot", "heightScale = 1.2\nheightScale\n");
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.arguments = {path};
    program.timeoutSeconds = 60;
    const ProgramRun::Result result = program.run();

    EXPECT_FALSE(result.timedOut);
    EXPECT_NE(result.standardError.find("kettlewright: " + path + ":2: "), std::string::npos) << result.standardError;
    EXPECT_EQ(sanitizerFindings(result.standardError), "");
    EXPECT_EQ(result.exitCode, 2) << result.standardError;
}

} // namespace
