/*
 * Checks how captured swapchain bytes become RGBA: BGRA formats have red and blue exchanged, RGBA
 * formats keep their order, and alpha is forced to 255 in both.
 */
#include "render/FrameCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Two pixels as the swapchain holds them, one with a transparent alpha the window never shows.
const std::vector<uint8_t> kPixels{10, 20, 30, 0, 200, 150, 100, 255};

TEST(FrameCapture, SwapchainPixelsBecomeOpaqueRgba)
{
    struct Case {
        VkFormat format;
        std::vector<uint8_t> rgba;
    };
    // The first pixel, 10 20 30 0, becomes 30 20 10 255.
    const std::vector<uint8_t> swapped{30, 20, 10, 255, 100, 150, 200, 255};
    const std::vector<uint8_t> kept{10, 20, 30, 255, 200, 150, 100, 255};
    const Case cases[] = {
        {VK_FORMAT_B8G8R8A8_UNORM, swapped},
        {VK_FORMAT_B8G8R8A8_SRGB, swapped},
        {VK_FORMAT_R8G8B8A8_UNORM, kept},
        {VK_FORMAT_R8G8B8A8_SRGB, kept},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameCapture::toRgba(c.format, kPixels), c.rgba) << "format " << c.format;
    }
    // A format outside the four above throws instead of yielding wrongly ordered colours.
    EXPECT_THROW(FrameCapture::toRgba(VK_FORMAT_R16G16B16A16_SFLOAT, kPixels), std::runtime_error);
}

} // namespace
