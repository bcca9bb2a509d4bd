#include "app/NewTeapotDialog.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "tests/support/DialogCloser.h"
#include "tests/support/LiveVulkanObjects.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/slider.h>
#include <wx/timer.h>

#include <gtk/gtk.h>
#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <iostream>
#include <string>
#include <vector>

// Repeated work on the real stack: every round resizes the window down to 300 x 120 and back, drags
// a slider, saves and confirms File, New. Nothing may leak round after round, and the layer must
// stay silent (the test main fails the test on any message).
namespace {

constexpr int kRounds = 6;
constexpr int kResizes = 8;
constexpr int kSmallestWidth = 300;
constexpr int kSmallestHeight = 120;
constexpr int kSliderSteps = 40;
// "Body Part 2": after the six fixed rows and the four rim rows.
constexpr std::size_t kBodyPart2 = 11;
constexpr int kPatienceMilliseconds = 20000;
constexpr int kPollMilliseconds = 20;
// Resident memory may wander a little with the allocator; a leak grows round after round.
constexpr double kFlatTolerance = 0.03;

// Resident memory once the allocator has handed its free pages back: what the process still uses.
long residentKilobytes()
{
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

class Soak : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        DialogCloser::start([this](const std::string& title, const std::string&) { boxes.push_back(title); });
    }

    // The window system has given the panel's X window the panel's new size. (Whether the swapchain
    // follows it belongs to the frame loop's own tests.)
    bool resizeReachedTheWindowSystem() const
    {
        WxCustomCanvas& canvas = shell.canvas();
        GdkWindow* window = gtk_widget_get_window(canvas.m_wxwindow);
        const wxSize client = canvas.GetClientSize();
        return window != nullptr && gdk_window_get_width(window) == client.x &&
               gdk_window_get_height(window) == client.y;
    }

    void resizeDownAndBack()
    {
        WxCustomFrame& frame = shell.frame();
        const wxSize start(WxCustomFrame::kWidth, WxCustomFrame::kHeight);
        const wxSize smallest(kSmallestWidth, kSmallestHeight);
        for (int step = 1; step <= kResizes; ++step) {
            frame.SetSize(start + (smallest - start) * step / kResizes);
            ASSERT_TRUE(shell.runUntil([&] { return resizeReachedTheWindowSystem(); }, kPatienceMilliseconds))
                << "step " << step;
        }
        frame.SetSize(start);
        ASSERT_TRUE(shell.runUntil([&] { return resizeReachedTheWindowSystem(); }, kPatienceMilliseconds));
    }

    void dragSlider()
    {
        wxSlider* slider = shell.frame().controlPanel->sliders.at(kBodyPart2);
        const int low = slider->GetMin();
        const int span = slider->GetMax() - low;
        for (int step = 0; step < kSliderSteps; ++step) {
            ShellHarness::moveSlider(slider, low + span * (step % 10) / 10);
            ASSERT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, kPatienceMilliseconds));
        }
    }

    void save()
    {
        const std::size_t before = boxes.size();
        wxCommandEvent menu(wxEVT_MENU, wxID_SAVE);
        shell.frame().ProcessWindowEvent(menu);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back(), "Save");
    }

    // File, New, confirmed with OK once the dialog runs, then the rebuild it asks for.
    void confirmNewTeapot()
    {
        bool confirmed = false;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<NewTeapotDialog*>(window);
                if (dialog != nullptr && dialog->IsModal() && !confirmed) {
                    confirmed = true;
                    dialog->EndModal(wxID_OK);
                }
            }
        });
        poll.Start(kPollMilliseconds);
        wxCommandEvent menu(wxEVT_MENU, wxID_NEW);
        shell.frame().ProcessWindowEvent(menu);
        poll.Stop();
        ASSERT_TRUE(confirmed);
        ASSERT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, kPatienceMilliseconds));
    }

    ShellHarness shell;
    std::vector<std::string> boxes;
};

TEST_F(Soak, RepeatedWorkStaysCleanAndFlat)
{
    std::vector<long> resident;
    std::vector<std::map<std::string, std::ptrdiff_t>> live;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        resizeDownAndBack();
        dragSlider();
        save();
        confirmNewTeapot();
        if (HasFatalFailure()) {
            return;
        }
        resident.push_back(residentKilobytes());
        live.push_back(liveVulkanObjects());
    }
    // Not one Vulkan object more or less from one round to the next.
    for (std::size_t round = 1; round < live.size(); ++round) {
        EXPECT_EQ(live[round], live[0]) << "round " << round + 1;
    }
    // From the second round on, after the first round has warmed every cache and pool.
    const auto [least, most] = std::minmax_element(resident.begin() + 1, resident.end());
    EXPECT_LE(static_cast<double>(*most), static_cast<double>(*least) * (1.0 + kFlatTolerance))
        << "resident kB per round: " << testing::PrintToString(resident);

    // Forced, as File, Quit closes once the question about the unsaved rounds is answered.
    shell.frame().Close(true);
    shell.runUntil([] { return false; }, kPatienceMilliseconds);
    EXPECT_TRUE(shell.loopLeftByProgram) << "closing the window did not end the main loop";
    EXPECT_FALSE(shell.fatalError);
    std::cout << "resident kB per round: " << testing::PrintToString(resident) << std::endl;
}

} // namespace
