#include "app/RecoveryFiles.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/DesignFile.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <csignal>

#include <unistd.h>

// The built program, driven from outside with xdotool as a person would drive it.
namespace {

// Where the main window's parts lie relative to its top left corner on this display.
struct WindowLayout {
    wxRect drawing;
    wxRect heightRow; // the "Height" slider with its label
    wxRect heightLabel;
    wxPoint heightSliderLow; // a fifth along the "Height" slider: away from its value and its ends
};

// Laid out by the real main window in this process, which is then hidden again.
WindowLayout layoutOfTheMainWindow(ShellHarness& shell)
{
    WxCustomFrame& frame = shell.frame();
    const auto relative = [&](const wxWindow* window) { return shell.placeInMainWindow(*window); };
    const wxSlider* height = frame.controlPanel->sliders.front();
    const wxRect label = relative(frame.controlPanel->sliderLabels.front().label);
    const WindowLayout layout {relative(frame.canvas).Deflate(4), relative(height).Union(label), label,
        relative(height).GetPosition() + wxPoint(height->GetSize().x / 5, height->GetSize().y / 2)};
    shell.hideFromTheDesktop(frame);
    return layout;
}

// The smallest rectangle holding every pixel in which two pictures of a `width` pixels wide area differ;
// empty when none does, the whole picture when they are not of one size.
wxRect changedArea(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, int width)
{
    constexpr std::size_t kChannels = 3;
    const auto pixels = static_cast<int>(before.size() / kChannels);
    if (before.size() != after.size() || width <= 0) {
        return {0, 0, width, width > 0 ? pixels / width : 0};
    }
    wxRect changed;
    for (int i = 0; i < pixels; ++i) {
        const auto at = static_cast<std::size_t>(i) * kChannels;
        if (!std::equal(before.begin() + at, before.begin() + at + kChannels, after.begin() + at)) {
            changed.Union(wxRect(i % width, i / width, 1, 1));
        }
    }
    return changed;
}

std::string describe(const wxRect& area)
{
    return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " + std::to_string(area.x) + "," +
        std::to_string(area.y);
}

// The recovery copies in the state folder: their names, and the text of the first one, if any.
std::vector<std::string> recoveryFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string recoveryCopy(const std::string& folder)
{
    for (const std::string& name : recoveryFiles(folder)) {
        if (std::filesystem::path(name).extension() == ".teapot") {
            return readText(folder + "/" + name);
        }
    }
    return "";
}

TEST(ProgramEndToEnd, SliderReshapesControlArrowTurnsTheViewAndFileExitEndsWithCodeZero)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const WindowLayout layout = layoutOfTheMainWindow(shell);

    bool reshaped = false;
    bool turned = false;
    std::vector<uint8_t> rowBefore;
    std::vector<uint8_t> rowAfter;
    bool copyKept = false;
    const std::string state = makeTemporaryDirectory();
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.environment = {"XDG_STATE_HOME=" + state};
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
        rowBefore = Desktop::steadyGrab(heightRow);
        // Held until the drawing has turned, however long a busy machine takes to show it, and
        // repeated meanwhile as for a person: no repeat of the arrow may reach the slider either.
        EXPECT_TRUE(Desktop::keyRepeat(true));
        runCommand("xdotool keydown ctrl keydown Right");
        turned = Desktop::eventually([&] { return Desktop::grab(drawing) != lowTeapot; });
        runCommand("xdotool keyup Right keyup ctrl");
        Desktop::keyRepeat(false);
        rowAfter = Desktop::steadyGrab(heightRow);

        // The unsaved edit has its recovery copy until Close without Saving ends the program.
        copyKept = Desktop::eventually([&] { return !recoveryCopy(state + "/kettlewright").empty(); });
        Desktop::exitThroughFileMenu(".*Kettlewright", true);
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(reshaped) << "the drawing did not follow the slider";
    EXPECT_TRUE(turned) << "Control and Right did not turn the view";
    // Where the row changed tells a moved value (the label's text) from a changed look of the slider.
    const wxRect changed = changedArea(rowBefore, rowAfter, layout.heightRow.width);
    const wxRect labelInRow(layout.heightLabel.GetPosition() - layout.heightRow.GetPosition(), layout.heightLabel.GetSize());
    EXPECT_TRUE(changed.IsEmpty()) << "Control and Right moved the focused slider: the row changed in " << describe(changed)
                                   << "; its label lies in " << describe(labelInRow);
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_TRUE(copyKept) << "no recovery copy followed the edit";
    EXPECT_EQ(recoveryFiles(state + "/kettlewright"), std::vector<std::string> {})
        << "Close without Saving left the recovery copy";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

// The console lines of one generation of the design, as the program prints them for it.
std::string generationConsole(const TeapotProperties& design)
{
    TeapotProperties::instance()->copyFrom(design);
    std::ostringstream text;
    std::streambuf* const previous = std::cout.rdbuf(text.rdbuf());
    VertexLists vertexLists;
    IndexLists indexLists;
    generateTeapotMesh(vertexLists, indexLists);
    std::cout.rdbuf(previous);
    return text.str();
}

std::string writeDesign(const std::string& name, const std::string& text)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("kw-design-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / name).string();
    std::ofstream(path) << text;
    return path;
}

TEST(ProgramEndToEnd, ADesignOnTheCommandLineIsShownAndItsEditsUndoToTheSamePicture)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const WindowLayout layout = layoutOfTheMainWindow(shell);

    const std::string path = writeDesign("shape.teapot", "# shaped by hand\n"
                                                         "continuityClass = 2 0 1 0\n"
                                                         "constructionMode = 1 0 0 0\n"
                                                         "heightScale = 1.3\n"
                                                         "spoutDeltas = 1.1 0.7 0.2 0.6 0.7 0.5 0.5\n");
    TeapotProperties design;
    DesignFile::read(path, design);
    const std::string designConsole = generationConsole(design);

    bool shown = false, moved = false, marked = false, undone = false, redone = false, undoneAgain = false,
         redoneByY = false, keyMoved = false, keyUndone = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.arguments = {path};
    program.windowTitle = "shape.teapot - Kettlewright";
    program.whileRunning = [&](const std::string&) {
        const std::string window = Desktop::findWindow(program.windowTitle);
        shown = !window.empty();
        const wxPoint origin = Desktop::windowOrigin(window);
        const wxRect drawing(layout.drawing.GetPosition() + origin, layout.drawing.GetSize());
        const auto at = [&](int fifths) {
            const wxPoint point = layout.heightSliderLow + origin + wxPoint(layout.heightRow.width * (fifths - 1) / 8, 0);
            return std::to_string(point.x) + " " + std::to_string(point.y);
        };
        const auto titled = [](const std::string& title) {
            return Desktop::eventually([&] { return !Desktop::findWindow(title).empty(); });
        };
        const auto shows = [&](const std::vector<uint8_t>& picture) {
            return Desktop::eventually([&] { return Desktop::grab(drawing) == picture; });
        };
        const auto changesFrom = [&](const std::vector<uint8_t>& picture) {
            return Desktop::eventually([&] { return Desktop::grab(drawing) != picture; });
        };

        // One drag of the "Height" slider is one step: the teapot changes and the title is marked.
        // The drag goes on once the teapot has followed its first move.
        const std::vector<uint8_t> original = Desktop::steadyGrab(drawing);
        runCommand("xdotool mousemove " + at(1) + " mousedown 1 mousemove " + at(2));
        moved = changesFrom(original);
        runCommand("xdotool mousemove " + at(3) + " mouseup 1");
        marked = titled("\\*shape.teapot - Kettlewright");
        const std::vector<uint8_t> edited = Desktop::steadyGrab(drawing);

        // Each key's effect is seen before the next key goes: a lost undo cannot hide a broken redo.
        runCommand("xdotool key ctrl+z");
        undone = shows(original) && titled(program.windowTitle);
        runCommand("xdotool key ctrl+shift+z");
        redone = shows(edited);
        runCommand("xdotool key ctrl+z");
        undoneAgain = shows(original);
        runCommand("xdotool key ctrl+y");
        redoneByY = shows(edited) && edited != original;

        // A key press on the focused slider is one step of its own.
        runCommand("xdotool key Left");
        keyMoved = changesFrom(edited);
        runCommand("xdotool key ctrl+z");
        keyUndone = shows(edited);

        Desktop::exitThroughFileMenu(".*Kettlewright", true);
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(shown) << "no window titled with the design";
    EXPECT_TRUE(moved) << "the drawing did not follow the drag";
    EXPECT_TRUE(marked) << "the drag left no unsaved mark";
    EXPECT_TRUE(undone) << "Ctrl+Z did not bring back the first picture and title";
    EXPECT_TRUE(redone) << "Ctrl+Shift+Z did not redo the drag";
    EXPECT_TRUE(undoneAgain) << "the second Ctrl+Z did not undo the redone drag";
    EXPECT_TRUE(redoneByY) << "Ctrl+Y did not redo the drag";
    EXPECT_TRUE(keyMoved) << "the Left key did not move the focused slider";
    EXPECT_TRUE(keyUndone) << "one Ctrl+Z did not undo one key press";
    EXPECT_NE(result.standardOutput.find(designConsole), std::string::npos) << "the design's generation is not printed";
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

// A program killed after an edit leaves its design behind; the next start offers it, Enter
// recovers it exactly, as the unsaved design of its file; saving it and ending leaves no copy.
TEST(ProgramEndToEnd, AKilledProgramsDesignIsRecoveredExactlyAndANormalEndLeavesNoCopy)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const WindowLayout layout = layoutOfTheMainWindow(shell);
    const std::string state = makeTemporaryDirectory();
    const std::string copies = state + "/kettlewright";
    const std::string path = writeDesign("kept.teapot", "heightScale = 1.2\nspoutExtraScale = 0.2\n");
    const auto drawingOf = [&](const std::string& title) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow(title));
        return wxRect(layout.drawing.GetPosition() + origin, layout.drawing.GetSize());
    };
    const auto titled = [](const std::string& title) {
        return Desktop::eventually([&] { return !Desktop::findWindow(title).empty(); });
    };

    std::string copy;
    bool cancelled = false;
    std::vector<uint8_t> killedPicture;
    ProgramRun killed;
    killed.files = ProgramRun::allFiles();
    killed.arguments = {path};
    killed.environment = {"XDG_STATE_HOME=" + state};
    killed.windowTitle = "kept.teapot - Kettlewright";
    killed.signalAfterWhileRunning = SIGKILL;
    killed.whileRunning = [&](const std::string&) {
        const wxPoint slider = layout.heightSliderLow + Desktop::windowOrigin(Desktop::findWindow(killed.windowTitle));
        runCommand("xdotool mousemove " + std::to_string(slider.x) + " " + std::to_string(slider.y) + " click 1");
        ASSERT_TRUE(titled("\\*kept.teapot - Kettlewright"));
        killedPicture = Desktop::steadyGrab(drawingOf("\\*kept.teapot - Kettlewright"));
        // Ctrl+Q asks first; Escape is Cancel, and the program goes on.
        cancelled = Desktop::useMenu("key ctrl+q", [] { return !Desktop::findWindow("Unsaved Changes").empty(); });
        runCommand("xdotool key Escape");
        cancelled = cancelled && Desktop::eventually([] { return Desktop::findWindow("Unsaved Changes").empty(); }) &&
            !Desktop::findWindow("\\*kept.teapot - Kettlewright").empty();
        // The copy follows the edit within a second.
        Desktop::eventually([&] { return !(copy = recoveryCopy(copies)).empty(); });
    };
    const ProgramRun::Result first = killed.run();
    EXPECT_TRUE(cancelled) << "Escape on the question did not keep the program running";
    ASSERT_FALSE(copy.empty()) << "no recovery copy was written";
    ASSERT_NE(first.exitCode, 0);

    bool asked = false;
    bool recovered = false;
    std::vector<uint8_t> recoveredPicture;
    ProgramRun next;
    next.files = ProgramRun::allFiles();
    next.environment = killed.environment;
    next.whileRunning = [&](const std::string&) {
        asked = titled("Recover Design");
        runCommand("xdotool key Return");
        recovered = titled("\\*kept.teapot - Kettlewright");
        recoveredPicture = Desktop::steadyGrab(drawingOf("\\*kept.teapot - Kettlewright"));
        // Enter on the question that follows saves the design to its file.
        Desktop::useMenu("key ctrl+q", [] { return !Desktop::findWindow("Unsaved Changes").empty(); });
        runCommand("xdotool key Return");
        Desktop::eventually([] { return Desktop::findWindow(".*Kettlewright").empty(); });
    };
    const ProgramRun::Result second = next.run();

    EXPECT_TRUE(asked) << "no question about the left-over design";
    EXPECT_TRUE(recovered) << "Enter did not recover the design under its file's name";
    EXPECT_TRUE(recoveredPicture == killedPicture) << "the recovered design is drawn differently";
    const RecoveryFiles::Copy left = RecoveryCopy::parse(copy, "copy");
    EXPECT_EQ(left.designPath, path);
    TeapotProperties saved;
    DesignFile::read(path, saved);
    EXPECT_EQ(DesignFile::format(saved), DesignFile::format(*left.design)) << "the record did not come back exactly";
    EXPECT_NE(second.standardOutput.find(generationConsole(*left.design)), std::string::npos)
        << "the recovered design's generation is not printed";
    EXPECT_EQ(recoveryFiles(copies), std::vector<std::string> {}) << "a normal end left files behind";
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0) << second.standardError;
    EXPECT_EQ(second.validationMessages, "");
    EXPECT_TRUE(second.dialogs.empty()) << testing::PrintToString(second.dialogs);
}

// A design refused at start-up, whether unreadable, damaged or not one the editor can show, is said
// on standard error and in a "Design Not Opened" box, with the file's name and the reason; once the
// box is dismissed the program ends with code 2, without a main window.
TEST(ProgramEndToEnd, ARefusedDesignOnTheCommandLineIsSaidInABoxAndEndsWithCodeTwo)
{
    const std::string damaged = writeDesign("bad.teapot", "heightScale = 1\ncolour\x1b[2J = 2\n");
    const std::string unshowable =
        writeDesign("wide.teapot", "continuityClass = 0 2 0 0\nhandleDeltas = 0.2 0.3 0.5 0.38 0.3 0.2 0.2\n");
    const std::string folder = std::filesystem::path(damaged).parent_path().string();
    const struct {
        const char* name;
        std::string path;
        std::string reason; // as the line on standard error and the box give it
    } cases[] = {
        {"damaged", damaged, damaged + ":2: unknown field 'colour\\x1b[2J'"},
        {"unreadable", folder, folder + ": cannot be read: is a directory"},
        {"missing", folder + "/none.teapot", folder + "/none.teapot: cannot be read: No such file or directory"},
        {"not showable", unshowable,
         unshowable + ": handleDeltas 0.5 (row 3) is outside its slider's range (0.2 to 0.42)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.files = ProgramRun::allFiles();
        program.arguments = {c.path};
        program.timeoutSeconds = 30;
        const ProgramRun::Result result = program.run();

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.dialogs, std::vector<std::string> {"Design Not Opened|" + c.reason});
        EXPECT_NE(result.standardError.find("kettlewright: " + c.reason + "\n"), std::string::npos)
            << result.standardError;
        EXPECT_EQ(result.standardError.find('\x1b'), std::string::npos) << "a control byte was echoed raw";
        EXPECT_EQ(result.standardOutput, "") << "the program went on to start";
    }
}

} // namespace
