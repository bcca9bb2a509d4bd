#include "app/NewTeapotDialog.h"
#include "app/WxCustomFrame.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>

#include <string>

// The built program: File, New, C2 for the body, OK, driven from outside with xdotool. The signal
// that the new record took effect is the rebuild's console line (written once the mesh of the new
// record is built); the rebuilt control panel itself is checked in-process.
namespace {

constexpr const char* kDefaultBody = "BODY -> CLASS: C0, MODE TOPDOWN";
constexpr const char* kC2Body = "BODY -> CLASS: C2, MODE TOPDOWN";
// The body's "C2" is the third radio button of its class group, the sixth of the panel.
constexpr int kBodyC2Radio = 6;

// Where the dialog's controls lie relative to its top left corner on this display.
struct Layout {
    wxPoint bodyC2;
    wxPoint ok;
};

wxRect relativeTo(const wxWindow& window, const wxWindow& child)
{
    return wxRect(child.GetScreenPosition() - window.GetScreenPosition(), child.GetSize());
}

// Laid out by a real dialog in this process, on screen until the desktop shows it, then hidden.
Layout layoutOfTheDialog(ShellHarness& shell)
{
    shell.hideFromTheDesktop(shell.frame());
    NewTeapotDialog dialog;
    dialog.Show();
    shell.runUntil([] { return !Desktop::findWindow("New Teapot").empty(); }, 10000);
    Layout layout;
    const wxRect ok = relativeTo(dialog, *dialog.FindWindow(wxID_OK));
    layout.ok = ok.GetPosition() + ok.GetSize() / 2;
    int radios = 0;
    for (const wxWindow* child : dialog.panel->GetChildren()) {
        if (dynamic_cast<const wxRadioButton*>(child) != nullptr && ++radios == kBodyC2Radio) {
            const wxRect c2 = relativeTo(dialog, *child);
            // The button's round mark is at its left end.
            layout.bodyC2 = c2.GetPosition() + wxSize(c2.GetHeight() / 2, c2.GetHeight() / 2);
        }
    }
    shell.hideFromTheDesktop(dialog);
    return layout;
}

std::string at(const wxPoint& point)
{
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

TEST(NewTeapotEndToEnd, FileNewBodyC2OkRebuildsTheTeapotWithTheBodyAtC2)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const Layout layout = layoutOfTheDialog(shell);

    bool dialogOpened = false;
    bool dialogClosed = false;
    bool rebuilt = false;
    bool closed = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [&](const std::string& runDirectory) {
        const auto console = [&] { return readText(runDirectory + "/stdout.txt"); };
        // File, New: the menu by its mnemonic, then the item by its own.
        dialogOpened =
            Desktop::useMenu("key alt+f", "key n", [] { return !Desktop::findWindow("New Teapot").empty(); });
        if (dialogOpened) {
            const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("New Teapot"));
            // X delivers the two clicks in order: C2 is chosen before OK is pressed.
            runCommand("xdotool mousemove " + at(layout.bodyC2 + origin) + " click 1 mousemove " +
                       at(layout.ok + origin) + " click 1");
            dialogClosed = Desktop::eventually([] { return Desktop::findWindow("New Teapot").empty(); });
            rebuilt = Desktop::eventually([&] { return console().find(kC2Body) != std::string::npos; });
        }
        // The new teapot is a design of its own, not yet saved.
        closed = Desktop::exitThroughFileMenu(".*Kettlewright", true);
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(dialogOpened) << "File, New showed no \"New Teapot\" dialog";
    EXPECT_TRUE(dialogClosed) << "OK did not close the dialog";
    EXPECT_TRUE(rebuilt) << "no rebuild with the body at C2:\n" << result.standardOutput;
    // The first rebuild has the defaults; the one after OK has the body at C2.
    const size_t defaultBody = result.standardOutput.find(kDefaultBody);
    ASSERT_NE(defaultBody, std::string::npos);
    EXPECT_NE(result.standardOutput.find(kC2Body, defaultBody), std::string::npos);
    EXPECT_TRUE(closed) << "File, Exit did not close the window";
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

} // namespace
