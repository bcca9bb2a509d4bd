#include "app/NewTeapotDialog.h"
#include "app/RecoveryCommands.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "render/VulkanCommands.h"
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

constexpr int kRounds = 8;
constexpr int kResizes = 8;
constexpr int kSmallestWidth = 300;
constexpr int kSmallestHeight = 120;
constexpr int kSliderSteps = 40;
// "Body Part 2": after the six fixed rows and the four rim rows.
constexpr std::size_t kBodyPart2 = 11;
constexpr int kPatienceMilliseconds = 20000;
constexpr int kPollMilliseconds = 20;
// What the program holds on the heap barely moves from round to round; a leak grows it round after round.
constexpr double kHeapTolerance = 0.005;
// Resident memory also counts the heap's free pages, which the allocator keeps or gives back as
// the timing of the driver's frames falls (3.7 % apart on a busy machine): only a gross leak
// outside the heap shows there.
constexpr double kResidentTolerance = 0.10;

// Bytes the program holds from the C library's heap, in kilobytes: free pages kept are not counted.
long heapInUseKilobytes()
{
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
}

// Resident memory once the allocator has handed back what free pages it can.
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

// A leak grows round after round; a frame, a copy or a cache may hold memory at one round's
// measuring and have let go of it by the next. So the least of the later half of the rounds may
// not stand more than `tolerance` above the least of the earlier half, the first round left out
// as it warms every cache and pool.
void expectFlat(const std::vector<long>& kilobytes, double tolerance, const std::string& what)
{
    const auto later = kilobytes.begin() + static_cast<std::ptrdiff_t>(kilobytes.size() / 2);
    const long earlier = *std::min_element(kilobytes.begin() + 1, later);
    const long least = *std::min_element(later, kilobytes.end());
    EXPECT_LE(static_cast<double>(least), static_cast<double>(earlier) * (1.0 + tolerance))
        << what << " kB per round: " << testing::PrintToString(kilobytes);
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

    // Measured once the last frame has left the device and the recovery copy is on disk: a busy
    // machine would otherwise catch a frame's or a copy's memory in flight.
    void settle()
    {
        shell.renderer.commands->waitForFrames();
        ASSERT_TRUE(shell.runUntil([&] { return !shell.frame().recovery->writePending(); }, kPatienceMilliseconds));
    }

    ShellHarness shell;
    std::vector<std::string> boxes;
};

TEST_F(Soak, RepeatedWorkStaysCleanAndFlat)
{
    std::vector<long> heap;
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
        settle();
        heap.push_back(heapInUseKilobytes());
        resident.push_back(residentKilobytes());
        live.push_back(liveVulkanObjects());
    }
    // Not one Vulkan object more or less from one round to the next.
    for (std::size_t round = 1; round < live.size(); ++round) {
        EXPECT_EQ(live[round], live[0]) << "round " << round + 1;
    }
    expectFlat(heap, kHeapTolerance, "heap in use");
    expectFlat(resident, kResidentTolerance, "resident");

    // Forced, as File, Quit closes once the question about the unsaved rounds is answered.
    shell.frame().Close(true);
    shell.runUntil([] { return false; }, kPatienceMilliseconds);
    EXPECT_TRUE(shell.loopLeftByProgram) << "closing the window did not end the main loop";
    EXPECT_FALSE(shell.fatalError);
    std::cout << "heap in use kB per round: " << testing::PrintToString(heap) << "\nresident kB per round: "
              << testing::PrintToString(resident) << std::endl;
}

} // namespace
