/*
 * Checks the decisions that go into a swapchain and its images: surface format, present mode,
 * extent, image count, queue sharing and layout transitions. Each is a static function of
 * VulkanSwapchain that maps plain values to a result, so the tests fill in capability structs by
 * hand and need no surface or device. Most are tables of cases run through one loop, where a new
 * rule is covered by adding a row.
 */
#include "render/VulkanSwapchain.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

// The value Vulkan reports as currentExtent when the surface leaves its size to the swapchain.
constexpr uint32_t kUndefined = std::numeric_limits<uint32_t>::max();

VkSurfaceFormatKHR format(VkFormat f, VkColorSpaceKHR space = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR)
{
    return {f, space};
}

TEST(SwapchainDecisions, SurfaceFormat)
{
    struct Case {
        std::vector<VkSurfaceFormatKHR> offered;
        VkFormat expected;
    };
    // A lone UNDEFINED entry means the surface has no preference, so the preferred BGRA format is
    // returned. In the second row that format wins although it is listed later. In the third it
    // comes with another colour space and does not count as a match, so the first offer is taken.
    // The last row falls back to the only offer.
    const Case cases[] = {
        {{format(VK_FORMAT_UNDEFINED)}, VK_FORMAT_B8G8R8A8_UNORM},
        {{format(VK_FORMAT_R8G8B8A8_UNORM), format(VK_FORMAT_B8G8R8A8_UNORM)}, VK_FORMAT_B8G8R8A8_UNORM},
        {{format(VK_FORMAT_R8G8B8A8_SRGB), format(VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT)},
         VK_FORMAT_R8G8B8A8_SRGB},
        {{format(VK_FORMAT_A2B10G10R10_UNORM_PACK32)}, VK_FORMAT_A2B10G10R10_UNORM_PACK32},
    };
    for (const Case& c : cases) {
        const VkSurfaceFormatKHR picked = VulkanSwapchain::pickSurfaceFormat(c.offered);
        EXPECT_EQ(picked.format, c.expected);
    }
    // UNDEFINED is replaced as a whole pair, so the colour space is checked as well as the format.
    EXPECT_EQ(VulkanSwapchain::pickSurfaceFormat({format(VK_FORMAT_UNDEFINED)}).colorSpace,
              VK_COLOR_SPACE_SRGB_NONLINEAR_KHR);
}

TEST(SwapchainDecisions, PresentModeIsMailboxElseFifoNeverImmediate)
{
    // Mailbox wins although FIFO is listed first.
    EXPECT_EQ(VulkanSwapchain::pickPresentMode({VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_MAILBOX_KHR}),
              VK_PRESENT_MODE_MAILBOX_KHR);
    EXPECT_EQ(VulkanSwapchain::pickPresentMode({VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}),
              VK_PRESENT_MODE_FIFO_KHR);
    // FIFO is returned even when it is not in the list; Vulkan requires every surface that can
    // present to support it.
    EXPECT_EQ(VulkanSwapchain::pickPresentMode({VK_PRESENT_MODE_IMMEDIATE_KHR}), VK_PRESENT_MODE_FIFO_KHR);
}

TEST(SwapchainDecisions, ExtentIsTheSurfacesOrThePanelsClamped)
{
    struct Case {
        VkExtent2D current, minimum, maximum, panel, expected;
    };
    // A defined current extent wins over the panel's size. With kUndefined in its place, the
    // panel's size is clamped to the limits: 800x600 becomes 700x500 under that maximum and
    // 900x650 above that minimum.
    const Case cases[] = {
        {{640, 480}, {1, 1}, {4096, 4096}, {800, 600}, {640, 480}},         // defined: used as is
        {{kUndefined, kUndefined}, {1, 1}, {4096, 4096}, {800, 600}, {800, 600}},
        {{kUndefined, kUndefined}, {1, 1}, {700, 500}, {800, 600}, {700, 500}}, // limited to the maximum
        {{kUndefined, kUndefined}, {900, 650}, {4096, 4096}, {800, 600}, {900, 650}},
        {{kUndefined, kUndefined}, {1, 1}, {4096, 4096}, {1600, 1200}, {1600, 1200}}, // device pixels pass through
    };
    for (const Case& c : cases) {
        VkSurfaceCapabilitiesKHR capabilities{};
        capabilities.currentExtent = c.current;
        capabilities.minImageExtent = c.minimum;
        capabilities.maxImageExtent = c.maximum;
        const VkExtent2D extent = VulkanSwapchain::chooseSwapExtent(capabilities, c.panel);
        EXPECT_EQ(extent.width, c.expected.width);
        EXPECT_EQ(extent.height, c.expected.height);
    }
}

TEST(SwapchainDecisions, ImageCountIsOneAboveTheMinimumWithinTheMaximum)
{
    struct Case {
        uint32_t minimum, maximum, expected;
    };
    // A maximum of 0 means no limit, so {2, 0} gives 2 + 1 = 3 and must not be clamped to 0. For
    // {3, 3} the sum of 4 is cut back to 3, and {1, 2} lands exactly on its maximum.
    const Case cases[] = {{2, 0, 3}, {3, 3, 3}, {2, 8, 3}, {1, 2, 2}};
    for (const Case& c : cases) {
        VkSurfaceCapabilitiesKHR capabilities{};
        capabilities.minImageCount = c.minimum;
        capabilities.maxImageCount = c.maximum;
        EXPECT_EQ(VulkanSwapchain::chooseImageCount(capabilities), c.expected) << c.minimum << "/" << c.maximum;
    }
}

TEST(SwapchainDecisions, SharingIsConcurrentOnlyAcrossTwoFamilies)
{
    // With graphics in family 0 and presentation in family 2, both use the images, so concurrent
    // mode has to list the two indices.
    const SharingChoice distinct = VulkanSwapchain::chooseSharing({0, 2});
    EXPECT_EQ(distinct.mode, VK_SHARING_MODE_CONCURRENT);
    EXPECT_EQ(distinct.queueFamilies, (std::vector<uint32_t>{0, 2}));

    // One family in both roles needs no sharing. Vulkan ignores the index list in exclusive mode,
    // and it is left empty.
    const SharingChoice same = VulkanSwapchain::chooseSharing({1, 1});
    EXPECT_EQ(same.mode, VK_SHARING_MODE_EXCLUSIVE);
    EXPECT_TRUE(same.queueFamilies.empty());
}

TEST(SwapchainDecisions, LayoutTransitions)
{
    // One row holds the three inputs of transitionFor, followed by the barrier fields expected
    // from them.
    struct Case {
        VkImageLayout from, to;
        VkFormat format;
        VkAccessFlags srcAccess, dstAccess;
        VkPipelineStageFlags srcStage, dstStage;
        VkImageAspectFlags aspect;
    };
    // A preinitialized image was written by the host, so its barrier waits for host writes. An
    // undefined image has no contents to keep, so the depth rows wait for nothing: no source
    // access and the top of the pipe. The format matters for the aspect: D32_SFLOAT has depth
    // only, while the two formats with S8 must name the stencil aspect too.
    const Case cases[] = {
        {VK_IMAGE_LAYOUT_PREINITIALIZED, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_FORMAT_R8G8B8A8_UNORM,
         VK_ACCESS_HOST_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_HOST_BIT,
         VK_PIPELINE_STAGE_TRANSFER_BIT, VK_IMAGE_ASPECT_COLOR_BIT},
        {VK_IMAGE_LAYOUT_PREINITIALIZED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_FORMAT_R8G8B8A8_UNORM,
         VK_ACCESS_HOST_WRITE_BIT, VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_HOST_BIT,
         VK_PIPELINE_STAGE_TRANSFER_BIT, VK_IMAGE_ASPECT_COLOR_BIT},
        {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_FORMAT_R8G8B8A8_UNORM,
         VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
         VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, VK_IMAGE_ASPECT_COLOR_BIT},
        {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_FORMAT_D32_SFLOAT, 0,
         VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
         VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT, VK_IMAGE_ASPECT_DEPTH_BIT},
        {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_FORMAT_D24_UNORM_S8_UINT, 0,
         VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
         VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT,
         VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT},
        {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_FORMAT_D32_SFLOAT_S8_UINT, 0,
         VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
         VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT,
         VK_IMAGE_ASPECT_DEPTH_BIT | VK_IMAGE_ASPECT_STENCIL_BIT},
    };
    for (const Case& c : cases) {
        // The access masks and stages are compared separately, because a wrong stage can break the
        // synchronisation even when the masks are right.
        const LayoutTransition t = VulkanSwapchain::transitionFor(c.from, c.to, c.format);
        EXPECT_EQ(t.srcAccess, c.srcAccess);
        EXPECT_EQ(t.dstAccess, c.dstAccess);
        EXPECT_EQ(t.srcStage, c.srcStage);
        EXPECT_EQ(t.dstStage, c.dstStage);
        EXPECT_EQ(t.aspect, c.aspect);
    }
}

TEST(SwapchainDecisions, UnlistedLayoutPairIsRejected)
{
    // Going straight from undefined to shader reading would sample an image that was never filled.
    // The error is an invalid_argument, unlike the runtime_error used for unsuitable devices, and
    // a handler for one does not catch the other.
    try {
        VulkanSwapchain::transitionFor(VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                                       VK_FORMAT_R8G8B8A8_UNORM);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "unsupported layout transition!");
    }
}

} // namespace
