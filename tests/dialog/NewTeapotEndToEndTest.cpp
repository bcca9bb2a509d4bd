#include "app/NewTeapotDialog.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

// The built program: File, New, a class for the body, OK, driven from outside with xdotool.
namespace {

constexpr int kSettleMilliseconds = 300;
constexpr int kWheelUp = 4;
constexpr int kWheelDown = 5;
// About a page of the control panel per burst; the pages read cover the body's section.
constexpr int kClicksPerPage = 40;
constexpr int kPagesRead = 3;
constexpr int kClicksBackToTop = 200;
constexpr int kRestingInset = 20;
constexpr int kMarginInset = 3;

// Where the controls lie relative to the top left corner of their window on this display.
struct Layout {
    wxRect controlPanel;
    wxPoint panelMargin;  // left of every label of the control panel, where the wheel reaches the panel
    wxPoint restingPlace; // near the drawing's right edge: no control's look changes, no dialog covers it
    wxPoint bodyC2;
    wxPoint ok;
};

wxRect relativeTo(const wxWindow& window, const wxWindow& child)
{
    return wxRect(child.GetScreenPosition() - window.GetScreenPosition(), child.GetSize());
}

wxPoint middleOf(const wxRect& rect)
{
    return rect.GetPosition() + rect.GetSize() / 2;
}

// Laid out by the real windows in this process, which are then hidden again.
Layout layoutOfTheWindows(ShellHarness& shell)
{
    WxCustomFrame& frame = shell.frame();
    Layout layout;
    layout.controlPanel = relativeTo(frame, *frame.controlPanel);
    layout.panelMargin = wxPoint(layout.controlPanel.GetLeft() + kMarginInset, middleOf(layout.controlPanel).y);
    const wxRect drawing = relativeTo(frame, *frame.canvas);
    layout.restingPlace = wxPoint(drawing.GetRight() - kRestingInset, middleOf(drawing).y);
    frame.Hide();

    NewTeapotDialog dialog;
    dialog.Show();
    shell.runFor(kSettleMilliseconds);
    layout.ok = middleOf(relativeTo(dialog, *dialog.FindWindow(wxID_OK)));
    // The body's "C2" is the third radio button of its class group, the sixth of the panel.
    int radios = 0;
    for (const wxWindow* child : dialog.panel->GetChildren()) {
        if (dynamic_cast<const wxRadioButton*>(child) != nullptr && ++radios == 6) {
            const wxRect c2 = relativeTo(dialog, *child);
            // The button's round mark is at its left end.
            layout.bodyC2 = c2.GetPosition() + wxSize(c2.GetHeight() / 2, c2.GetHeight() / 2);
        }
    }
    dialog.Hide();
    // The loop sends the hiding to the X server before the program's own windows come up.
    shell.runFor(kSettleMilliseconds);
    return layout;
}

std::string at(const wxPoint& point)
{
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

void wheel(const wxPoint& where, int button, int clicks, const wxPoint& rest)
{
    runCommand("xdotool mousemove " + at(where) + " click --repeat " + std::to_string(clicks) + " --delay 10 " +
               std::to_string(button) + " mousemove " + at(rest));
}

// A page of the control panel once it is drawn: while the frame loop keeps the toolkit busy, a page
// scrolled into view can stay blank for a while before its controls are painted.
std::vector<uint8_t> drawnPage(const wxRect& area)
{
    Desktop::eventually([&] {
        const std::vector<uint8_t> pixels = Desktop::grab(area);
        for (size_t i = 3; i + 2 < pixels.size(); i += 3) {
            if (!std::equal(pixels.begin(), pixels.begin() + 3, pixels.begin() + static_cast<std::ptrdiff_t>(i))) {
                return true;
            }
        }
        return false;
    });
    return Desktop::steadyGrab(area);
}

TEST(NewTeapotEndToEnd, FileNewBodyC2OkShowsTheBodysC2SectionAndRebuildsTheTeapotWithIt)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const Layout layout = layoutOfTheWindows(shell);

    bool panelReadAlike = false;
    bool dialogOpened = false;
    bool dialogClosed = false;
    bool panelChanged = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    // Fixed scrollbars: GTK's fading overlay scrollbars would make two reads of one page differ.
    program.environment = {"GTK_OVERLAY_SCROLLING=0"};
    program.whileRunning = [&](const std::string&) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("Kettlewright"));
        const wxRect controlPanel(layout.controlPanel.GetPosition() + origin, layout.controlPanel.GetSize());
        const wxPoint margin = layout.panelMargin + origin;
        const wxPoint rest = layout.restingPlace + origin;
        // The top pages of the control panel, read with the wheel at its margin (over a slider the
        // wheel would move the slider); the pointer rests where it changes no control's look, and
        // the keyboard follows it.
        const auto readPanel = [&] {
            std::vector<std::vector<uint8_t>> pages {drawnPage(controlPanel)};
            for (int page = 1; page < kPagesRead; ++page) {
                wheel(margin, kWheelDown, kClicksPerPage, rest);
                pages.push_back(drawnPage(controlPanel));
            }
            wheel(margin, kWheelUp, kClicksBackToTop, rest);
            return pages;
        };
        // A busy machine may paint a page late or drop a wheel click: read again until two reads agree.
        auto panelBefore = readPanel();
        panelReadAlike = Desktop::eventually([&] {
            auto again = readPanel();
            const bool alike = again == panelBefore;
            panelBefore = std::move(again);
            return alike && panelBefore.front() != panelBefore.back();
        });

        // File, New: the menu by its mnemonic, then the item by its own.
        dialogOpened =
            Desktop::useMenu("key alt+f sleep 1 key n", [] { return !Desktop::findWindow("New Teapot").empty(); });
        if (!dialogOpened) {
            return;
        }
        const wxPoint dialogOrigin = Desktop::windowOrigin(Desktop::findWindow("New Teapot"));
        runCommand("xdotool mousemove " + at(layout.bodyC2 + dialogOrigin) + " click 1 sleep 0.3 mousemove " +
                   at(layout.ok + dialogOrigin) + " click 1 mousemove " + at(rest));
        dialogClosed = Desktop::eventually([] { return Desktop::findWindow("New Teapot").empty(); });

        // The panel is rebuilt after the click has been handled, so give it the time a person would.
        // Its pixels can only tell a change when they read alike before it.
        panelChanged = panelReadAlike && Desktop::eventually([&] { return readPanel() != panelBefore; });

        Desktop::useMenu("key alt+f sleep 1 key Up sleep 0.5 key Return",
                         [] { return Desktop::findWindow("Kettlewright").empty(); });
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(dialogOpened) << "File, New showed no \"New Teapot\" dialog";
    EXPECT_TRUE(dialogClosed) << "OK did not close the dialog";
    // The rebuilt panel itself is checked in-process; from outside, a machine too busy to paint the
    // scrolled pages alike twice leaves only the rebuild's console lines below to judge by.
    if (panelReadAlike) {
        EXPECT_TRUE(panelChanged) << "the control panel did not change";
    } else {
        std::cout << "note: the control panel read differently twice; its pixels were not compared" << std::endl;
    }
    // The first rebuild has the defaults; a later one has the body at C2.
    const size_t defaultBody = result.standardOutput.find("BODY -> CLASS: C0, MODE TOPDOWN");
    EXPECT_NE(defaultBody, std::string::npos);
    EXPECT_NE(result.standardOutput.find("BODY -> CLASS: C2, MODE TOPDOWN", defaultBody), std::string::npos);
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    EXPECT_TRUE(result.dialogs.empty());
}

} // namespace
