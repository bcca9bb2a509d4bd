/*
 * Builds the chain of images that gets presented, together with the views and the depth buffer
 * that match it, and supplies the image helpers that textures use too. The order matters: the
 * swapchain handle is bound once the device exists, createSwapChain records the images, format and
 * extent, and the image views and depth buffer are then made from those records. The choices of
 * format, present mode, extent, image count and sharing are static functions on plain data, fed
 * from one query of the surface. Layout changes go through a fixed table of rules and are recorded
 * into one-shot command buffers.
 */
#include "render/VulkanSwapchain.h"

#include "render/RenderPanel.h"
#include "render/Renderer.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanInstance.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// A surface reports this as its current width when the swapchain is to decide the size.
constexpr uint32_t kUndefinedExtent = std::numeric_limits<uint32_t>::max();

// Depth formats in order of preference.
constexpr VkFormat kDepthCandidates[] = {VK_FORMAT_D32_SFLOAT, VK_FORMAT_D32_SFLOAT_S8_UINT,
                                         VK_FORMAT_D24_UNORM_S8_UINT};

// One row of the table that transitionFor searches: the pair of layouts is the key, and the masks
// and stages are what the barrier needs for it.
struct TransitionRule {
    VkImageLayout oldLayout;
    VkImageLayout newLayout;
    VkAccessFlags srcAccess;
    VkAccessFlags dstAccess;
    VkPipelineStageFlags srcStage;
    VkPipelineStageFlags dstStage;
};

// The layout changes the renderer makes; the stages are those where each side's accesses happen.
constexpr TransitionRule kTransitionRules[] = {
    {VK_IMAGE_LAYOUT_PREINITIALIZED, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_HOST_WRITE_BIT,
     VK_ACCESS_TRANSFER_READ_BIT, VK_PIPELINE_STAGE_HOST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT},
    {VK_IMAGE_LAYOUT_PREINITIALIZED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_ACCESS_HOST_WRITE_BIT,
     VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_HOST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT},
    {VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT,
     VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT},
    {VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, 0,
     VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
     VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT},
};

// Covers just the combined formats among kDepthCandidates; a new candidate with a stencil part has
// to be added here, or its barrier would leave out the stencil aspect.
bool hasStencil(VkFormat format)
{
    return format == VK_FORMAT_D32_SFLOAT_S8_UINT || format == VK_FORMAT_D24_UNORM_S8_UINT;
}

} // namespace

// A surface belongs to the instance and not to a device, so it can be used to judge physical
// devices before one is chosen. The swapchain handle stays unbound until bindSwapChainToDevice.
VulkanSwapchain::VulkanSwapchain(Renderer* renderer)
    : renderer(renderer), surface(renderer->instance->instance, &vkDestroySurfaceKHR)
{
}

void VulkanSwapchain::bindSwapChainToDevice()
{
    swapChain.bind(renderer->device->device, &vkDestroySwapchainKHR);
}

// Takes the candidate as an argument instead of reading the renderer's device, so it also works
// while devices are still being compared. Each list is read in two calls, first for the count and
// then for the entries; a count of zero leaves that list empty.
SurfaceSupportInfo VulkanSwapchain::querySurfaceSupport(VkPhysicalDevice candidate) const
{
    SurfaceSupportInfo info;
    vkGetPhysicalDeviceSurfaceCapabilitiesKHR(candidate, surface, &info.capabilities);

    uint32_t formatCount = 0;
    vkGetPhysicalDeviceSurfaceFormatsKHR(candidate, surface, &formatCount, nullptr);
    if (formatCount != 0) {
        info.formats.resize(formatCount);
        vkGetPhysicalDeviceSurfaceFormatsKHR(candidate, surface, &formatCount, info.formats.data());
    }
    uint32_t modeCount = 0;
    vkGetPhysicalDeviceSurfacePresentModesKHR(candidate, surface, &modeCount, nullptr);
    if (modeCount != 0) {
        info.presentModes.resize(modeCount);
        vkGetPhysicalDeviceSurfacePresentModesKHR(candidate, surface, &modeCount, info.presentModes.data());
    }
    return info;
}

// The list must not be empty, because its first entry is the last resort.
VkSurfaceFormatKHR VulkanSwapchain::pickSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& formats)
{
    // A single undefined entry means that the surface has no preference, so the wanted pair can be
    // returned although it is not listed.
    if (formats.size() == 1 && formats[0].format == VK_FORMAT_UNDEFINED) {
        return {VK_FORMAT_B8G8R8A8_UNORM, VK_COLOR_SPACE_SRGB_NONLINEAR_KHR};
    }
    // Format and colour space have to match in the same entry, since a surface supports only the
    // pairs it lists.
    for (const VkSurfaceFormatKHR& format : formats) {
        if (format.format == VK_FORMAT_B8G8R8A8_UNORM && format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            return format;
        }
    }
    return formats.front();
}

VkPresentModeKHR VulkanSwapchain::pickPresentMode(const std::vector<VkPresentModeKHR>& presentModes)
{
    const bool mailbox =
        std::find(presentModes.begin(), presentModes.end(), VK_PRESENT_MODE_MAILBOX_KHR) != presentModes.end();
    // Mailbox replaces a waiting image with a newer one without tearing. FIFO needs no search
    // because Vulkan requires every surface to support it, so even an empty list gives a valid
    // mode.
    return mailbox ? VK_PRESENT_MODE_MAILBOX_KHR : VK_PRESENT_MODE_FIFO_KHR;
}

VkExtent2D VulkanSwapchain::chooseSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities, VkExtent2D panelExtent)
{
    // The surface dictates its size here and the panel's extent is ignored. Testing the width is
    // enough, as the special value is set in both dimensions together.
    if (capabilities.currentExtent.width != kUndefinedExtent) {
        return capabilities.currentExtent;
    }
    // Keeps each dimension within the surface's limits: with limits of 1 to 4096, a panel of 5000
    // by 300 gives 4096 by 300, and a panel of 0 by 0 gives 1 by 1.
    const auto clamp = [](uint32_t value, uint32_t low, uint32_t high) { return std::max(low, std::min(high, value)); };
    return {clamp(panelExtent.width, capabilities.minImageExtent.width, capabilities.maxImageExtent.width),
            clamp(panelExtent.height, capabilities.minImageExtent.height, capabilities.maxImageExtent.height)};
}

VkExtent2D VulkanSwapchain::pickSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities) const
{
    // Without a panel the request is 0 by 0, which ends as the surface's minimum extent unless the
    // surface dictates its own.
    const VkExtent2D panelExtent = renderer->panel != nullptr ? renderer->panel->drawableExtent() : VkExtent2D{0, 0};
    return chooseSwapExtent(capabilities, panelExtent);
}

bool VulkanSwapchain::hasArea(VkExtent2D extent)
{
    return extent.width != 0 && extent.height != 0;
}

bool VulkanSwapchain::hasDrawableArea() const
{
    const VkExtent2D panelExtent = renderer->panel != nullptr ? renderer->panel->drawableExtent() : VkExtent2D{0, 0};
    // The panel is tested before clamping, because the clamp could raise an empty panel to the
    // surface's minimum and make it look drawable.
    if (!hasArea(panelExtent)) {
        return false;
    }
    VkSurfaceCapabilitiesKHR capabilities{};
    checkVulkan(vkGetPhysicalDeviceSurfaceCapabilitiesKHR(renderer->device->physicalDevice, surface, &capabilities),
                "vkGetPhysicalDeviceSurfaceCapabilitiesKHR");
    // The surface can still dictate an extent of zero, as a minimised window does on some
    // platforms, and a swapchain cannot be created with that.
    return hasArea(chooseSwapExtent(capabilities, panelExtent));
}

uint32_t VulkanSwapchain::chooseImageCount(const VkSurfaceCapabilitiesKHR& capabilities)
{
    // One more than the minimum, so that drawing need not wait as often for the presentation side
    // to release an image.
    const uint32_t count = capabilities.minImageCount + 1;
    // A maximum of 0 means no limit. A minimum of 2 thus gives 3 images with a maximum of 0 or 8,
    // but 2 with a maximum of 2.
    if (capabilities.maxImageCount != 0 && count > capabilities.maxImageCount) {
        return capabilities.maxImageCount;
    }
    return count;
}

SharingChoice VulkanSwapchain::chooseSharing(const QueueFamilyPair& families)
{
    // With two different families, concurrent sharing lets both use the images without ownership
    // transfers; Vulkan then demands at least two distinct family indices. Within one family
    // exclusive mode suffices and the index list stays empty.
    if (families.graphicsFamily != families.presentFamily) {
        return {VK_SHARING_MODE_CONCURRENT,
                {static_cast<uint32_t>(families.graphicsFamily), static_cast<uint32_t>(families.presentFamily)}};
    }
    return {VK_SHARING_MODE_EXCLUSIVE, {}};
}

// Serves both the first creation and a later replacement. The image views and the depth buffer are
// not touched here, so they have to be made again afterwards to match the new images and extent.
void VulkanSwapchain::createSwapChain()
{
    VulkanDevice& device = *renderer->device;
    const SurfaceSupportInfo support = querySurfaceSupport(device.physicalDevice);
    const VkSurfaceFormatKHR format = pickSurfaceFormat(support.formats);
    const VkPresentModeKHR presentMode = pickPresentMode(support.presentModes);
    const VkExtent2D extent = pickSwapExtent(support.capabilities);
    const SharingChoice sharing = chooseSharing(device.findQueueFamilyPair(device.physicalDevice));

    VkSwapchainCreateInfoKHR createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    createInfo.surface = surface;
    createInfo.minImageCount = chooseImageCount(support.capabilities);
    createInfo.imageFormat = format.format;
    createInfo.imageColorSpace = format.colorSpace;
    createInfo.imageExtent = extent;
    createInfo.imageArrayLayers = 1;
    // Read back as well where the surface allows it, for File > Export Image.
    createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT |
                            (support.capabilities.supportedUsageFlags & VK_IMAGE_USAGE_TRANSFER_SRC_BIT);
    createInfo.imageSharingMode = sharing.mode;
    createInfo.queueFamilyIndexCount = static_cast<uint32_t>(sharing.queueFamilies.size());
    createInfo.pQueueFamilyIndices = sharing.queueFamilies.empty() ? nullptr : sharing.queueFamilies.data();
    // Keeping the current transform asks for no extra rotation or mirroring at presentation.
    createInfo.preTransform = support.capabilities.currentTransform;
    createInfo.compositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    createInfo.presentMode = presentMode;
    // Pixels hidden behind other windows need not be drawn, so their contents are undefined when
    // an image is read back.
    createInfo.clipped = VK_TRUE;
    // Handing over the swapchain in use lets the driver reuse its resources; on first creation
    // this is the null handle.
    createInfo.oldSwapchain = swapChain;

    // The new handle goes into a local first, because the old one is still needed as oldSwapchain
    // during the call.
    VkSwapchainKHR created = VK_NULL_HANDLE;
    checkVulkan(vkCreateSwapchainKHR(device.device, &createInfo, nullptr, &created),
                "vkCreateSwapchainKHR", "Failed to create swap chain!");
    // The old swapchain goes only now that its successor exists.
    swapChain.reset(created);

    // The driver may create more images than the minimum requested, so the real count is asked
    // for. The images belong to the swapchain and are kept as plain handles, never destroyed one
    // by one.
    uint32_t imageCount = 0;
    checkVulkan(vkGetSwapchainImagesKHR(device.device, swapChain, &imageCount, nullptr), "vkGetSwapchainImagesKHR");
    swapChainImages.resize(imageCount);
    checkVulkan(vkGetSwapchainImagesKHR(device.device, swapChain, &imageCount, swapChainImages.data()),
                "vkGetSwapchainImagesKHR");

    // Recorded for the steps that follow: the views use the format and the depth buffer uses the
    // extent. The usage tells whether the images can be a transfer source.
    swapChainImageFormat = format.format;
    swapChainExtent = extent;
    swapChainImageUsage = createInfo.imageUsage;
}

void VulkanSwapchain::createImageViews()
{
    swapChainImageViews.resize(swapChainImages.size());
    for (std::size_t i = 0; i < swapChainImages.size(); ++i) {
        // Each handle needs its device and destroy function before createImageView writes into it.
        swapChainImageViews[i].bind(renderer->device->device, &vkDestroyImageView);
        createImageView(swapChainImages[i], swapChainImageFormat, VK_IMAGE_ASPECT_COLOR_BIT, swapChainImageViews[i]);
    }
}

// Needs the extent from createSwapChain and working one-shot commands for the layout change. The
// depth image has to be at least as large as the colour images it is drawn with, so it follows
// every change of extent.
void VulkanSwapchain::createDepthBuffer()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    depthImage.bind(device, &vkDestroyImage);
    depthImageMemory.bind(device, &vkFreeMemory);
    depthImageView.bind(device, &vkDestroyImageView);

    const VkFormat depthFormat = findDepthFormat();
    createImage(swapChainExtent.width, swapChainExtent.height, depthFormat, VK_IMAGE_TILING_OPTIMAL,
                VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, depthImage,
                depthImageMemory);
    // The view covers depth alone, while the layout change below also covers stencil if the format
    // has it, since a combined image changes both aspects together.
    createImageView(depthImage, depthFormat, VK_IMAGE_ASPECT_DEPTH_BIT, depthImageView);
    // Starting from the undefined layout lets the driver discard the contents, which is harmless
    // as nothing has been drawn yet.
    changeImageLayout(depthImage, depthFormat, VK_IMAGE_LAYOUT_UNDEFINED,
                      VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
}

// Creates a single-level, single-layer 2D image, then allocates memory that fits it and binds the
// two. Both handles must already be bound to the device.
void VulkanSwapchain::createImage(uint32_t width, uint32_t height, VkFormat format, VkImageTiling tiling,
                                  VkImageUsageFlags usage, VkMemoryPropertyFlags properties,
                                  VulkanHandle<VkImage>& image, VulkanHandle<VkDeviceMemory>& memory) const
{
    const VulkanDevice& device = *renderer->device;

    VkImageCreateInfo imageInfo{};
    imageInfo.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    imageInfo.imageType = VK_IMAGE_TYPE_2D;
    imageInfo.format = format;
    imageInfo.extent = {width, height, 1};
    imageInfo.mipLevels = 1;
    imageInfo.arrayLayers = 1;
    imageInfo.samples = VK_SAMPLE_COUNT_1_BIT;
    imageInfo.tiling = tiling;
    imageInfo.usage = usage;
    imageInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // Preinitialized keeps what the host writes into a linear image before its first layout
    // change; undefined would allow that data to be lost.
    imageInfo.initialLayout = VK_IMAGE_LAYOUT_PREINITIALIZED;
    checkVulkan(vkCreateImage(device.device, &imageInfo, nullptr, image.replace()),
                "vkCreateImage", "failed to create image!");

    VkMemoryRequirements requirements;
    // Size, alignment and usable memory types depend on the finished image, so they can be asked
    // for only after its creation.
    vkGetImageMemoryRequirements(device.device, image, &requirements);
    device.allocateMemory(requirements, properties, memory, "failed to allocate image memory!");
    checkVulkan(vkBindImageMemory(device.device, image, memory, 0), "vkBindImageMemory");
}

void VulkanSwapchain::createImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect,
                                      VulkanHandle<VkImageView>& view) const
{
    VkImageViewCreateInfo viewInfo{};
    viewInfo.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    viewInfo.image = image;
    viewInfo.viewType = VK_IMAGE_VIEW_TYPE_2D;
    viewInfo.format = format;
    // The aspect, then the first mip level and a count of 1, then the first layer and a count of
    // 1.
    viewInfo.subresourceRange = {aspect, 0, 1, 0, 1};
    checkVulkan(vkCreateImageView(renderer->device->device, &viewInfo, nullptr, view.replace()),
                "vkCreateImageView", "failed to create image views!");
}

LayoutTransition VulkanSwapchain::transitionFor(VkImageLayout oldLayout, VkImageLayout newLayout, VkFormat format)
{
    for (const TransitionRule& rule : kTransitionRules) {
        if (rule.oldLayout == oldLayout && rule.newLayout == newLayout) {
            LayoutTransition transition{rule.srcAccess, rule.dstAccess, rule.srcStage, rule.dstStage,
                                        VK_IMAGE_ASPECT_COLOR_BIT};
            // Colour is the default aspect. A depth target needs depth, plus stencil for combined
            // formats: D24_UNORM_S8_UINT gives both bits, D32_SFLOAT gives depth alone.
            if (newLayout == VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL) {
                transition.aspect = VK_IMAGE_ASPECT_DEPTH_BIT | (hasStencil(format) ? VK_IMAGE_ASPECT_STENCIL_BIT : 0);
            }
            return transition;
        }
    }
    throw std::invalid_argument("unsupported layout transition!");
}

void VulkanSwapchain::changeImageLayout(VkImage image, VkFormat format, VkImageLayout oldLayout,
                                        VkImageLayout newLayout) const
{
    // Looked up before recording starts, so an unsupported pair throws without leaving a command
    // buffer open.
    const LayoutTransition transition = transitionFor(oldLayout, newLayout, format);
    VulkanCommands& commands = *renderer->commands;
    VkCommandBuffer commandBuffer = commands.beginOneShotCommands();

    const VkImageMemoryBarrier barrier = layoutBarrier(image, transition.aspect, oldLayout, newLayout,
                                                       transition.srcAccess, transition.dstAccess);
    vkCmdPipelineBarrier(commandBuffer, transition.srcStage, transition.dstStage, 0, 0, nullptr, 0, nullptr, 1,
                         &barrier);

    commands.endOneShotCommands(commandBuffer);
}

VkImageMemoryBarrier VulkanSwapchain::layoutBarrier(VkImage image, VkImageAspectFlags aspect, VkImageLayout oldLayout,
                                                    VkImageLayout newLayout, VkAccessFlags srcAccess,
                                                    VkAccessFlags dstAccess)
{
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.oldLayout = oldLayout;
    barrier.newLayout = newLayout;
    // Both families are ignored because the barrier changes the layout only and hands no ownership
    // to another queue family.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    barrier.subresourceRange = {aspect, 0, 1, 0, 1};
    barrier.srcAccessMask = srcAccess;
    barrier.dstAccessMask = dstAccess;
    return barrier;
}

// Returns the first candidate that can serve as a depth attachment with optimal tiling, so the
// order of the list is the order of preference. It tests for no other use, and throws if none fits
// or the list is empty.
VkFormat VulkanSwapchain::findSupportedFormat(const std::vector<VkFormat>& candidates) const
{
    for (VkFormat format : candidates) {
        VkFormatProperties properties;
        vkGetPhysicalDeviceFormatProperties(renderer->device->physicalDevice, format, &properties);
        if ((properties.optimalTilingFeatures & VK_FORMAT_FEATURE_DEPTH_STENCIL_ATTACHMENT_BIT) != 0) {
            return format;
        }
    }
    throw std::runtime_error("failed to find supported format!");
}

VkFormat VulkanSwapchain::findDepthFormat() const
{
    return findSupportedFormat({std::begin(kDepthCandidates), std::end(kDepthCandidates)});
}
