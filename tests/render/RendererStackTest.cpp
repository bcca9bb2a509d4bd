/*
 * Runs the real window, canvas and renderer through ShellHarness and compares them with what
 * Vulkan reports. One test counts the live Vulkan objects once the window is shown, then expects
 * the same counts after resizes, shape rebuilds and a save, so that a leak in any of these steps
 * shows up as a difference. The other starts the shell at two screen scales and compares the
 * swapchain's extent with the panel's size.
 */
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/TeapotProperties.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCommands.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/DialogCloser.h"
#include "tests/support/LiveVulkanObjects.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

class RendererStack : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(shell.start()); }

    ShellHarness shell;
};

TEST_F(RendererStack, ResizesRebuildsAndSaveLeaveTheLiveObjectsUnchanged)
{
    ASSERT_TRUE(shell.runUntilShown());
    const auto before = liveVulkanObjects();
    // The lit surface, the analysed surface, the net, its handles and the overlay lines.
    EXPECT_EQ(before.at("pipeline"), 5);
    // at() throws for a missing key, so the map must hold an entry for shader modules even when
    // none is alive.
    EXPECT_EQ(before.at("shader module"), 0);

    WxCustomFrame& frame = shell.frame();
    for (int i = 0; i < 50; ++i) {
        // Width cycles through five values and height through three, so each step differs from the
        // one before in both.
        frame.SetSize(wxSize(1000 + (i % 5) * 40, 500 + (i % 3) * 30));
        shell.runFor(20);
    }
    frame.SetSize(wxSize(WxCustomFrame::kWidth, WxCustomFrame::kHeight));
    shell.runFor(200);
    EXPECT_EQ(liveVulkanObjects(), before);

    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    for (int i = 0; i < 100; ++i) {
        // Alternate between the net shown and hidden, and change the shape each time.
        properties->showControlPoints.store(i % 2 == 0);
        properties->heightScale.store(1.0f + 0.05f * static_cast<float>(i % 4));
        shell.canvas().markShapeChanged();
        // Waits for the flag to be cleared before the next change; otherwise several changes could
        // merge into one rebuild.
        ASSERT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, 5000)) << "rebuild " << i;
    }
    // The last pass, i = 99, left the net hidden. Show it again before counting.
    properties->showControlPoints.store(true);
    shell.canvas().markShapeChanged();
    ASSERT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, 5000));
    shell.runFor(200);
    EXPECT_EQ(liveVulkanObjects(), before);
    // There is one renderFinished entry per swapchain image, and this must still hold after the
    // swapchain has been resized.
    EXPECT_EQ(shell.renderer.commands->renderFinished.size(), shell.renderer.swapchain->swapChainImages.size());

    // And File, Save while frames are drawn; its message box is answered.
    std::vector<std::string> boxes;
    // Started before the save is queued, so that it is ready when the box opens. The callback
    // writes to boxes by reference.
    DialogCloser::start([&](const std::string& title, const std::string&) { boxes.push_back(title); });
    frame.rotateEnabled = true;
    shell.canvas().requestFrame();
    // Queued so that the save runs from the event loop, while the test goes on to wait for the box
    // below.
    frame.CallAfter([&frame] {
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        frame.ProcessWindowEvent(save);
    });
    EXPECT_TRUE(shell.runUntil([&] { return !boxes.empty(); }, 10000));
    shell.runFor(300);
    EXPECT_EQ(liveVulkanObjects(), before);
    EXPECT_FALSE(shell.fatalError);
    EXPECT_FALSE(shell.canvas().frameFailed);
}

// The swapchain covers the panel's window in device pixels, also on a screen scaled by 2, where
// the toolkit's sizes are logical pixels.
class ScaledScreen : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // Must come before start(), because GTK reads the variable when it initialises.
        setenv("GDK_SCALE", std::to_string(GetParam()).c_str(), 1);
        ASSERT_TRUE(shell.start());
    }

    ShellHarness shell;
};

TEST_P(ScaledScreen, ExtentIsThePanelInDevicePixels)
{
    ASSERT_TRUE(shell.runUntilShown()) << "the swapchain never took the panel's size";
    const WxCustomCanvas& canvas = shell.canvas();
    // Shows that the scale took effect; without this the run at 2 could pass while repeating the
    // run at 1.
    EXPECT_EQ(canvas.GetContentScaleFactor(), GetParam());
    const VkExtent2D drawable = canvas.drawableExtent();
    const VkExtent2D extent = shell.renderer.swapchain->swapChainExtent;
    EXPECT_EQ(extent.width, drawable.width);
    EXPECT_EQ(extent.height, drawable.height);
    // At scale 2 a panel 800 logical pixels wide must give 1600.
    EXPECT_EQ(drawable.width, static_cast<uint32_t>(canvas.GetClientSize().x * GetParam()));
    // The equalities above would also hold for a tiny panel, so a lower bound is needed.
    EXPECT_GT(extent.width, 700u);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledScreen, testing::Values(1, 2));

} // namespace
