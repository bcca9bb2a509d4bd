/*
 * Copies one swapchain image into host memory on demand, passing the result between the drawing
 * frame and the caller. request() arms the copy, the frame calls copyIfRequested() once its
 * drawing is submitted, and the caller polls ready() and collects the outcome with take(). In
 * between, readImage() runs the GPU copy through a host-visible buffer and toRgba() normalises the
 * bytes. A std::exception raised on the way is stored and rethrown by take(), so it does not
 * interrupt the frame.
 */
#include "render/FrameCapture.h"

#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanDevice.h"
#include "render/VulkanSwapchain.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr uint8_t kOpaque = 0xFF;

bool isBgra(VkFormat format)
{
    return format == VK_FORMAT_B8G8R8A8_UNORM || format == VK_FORMAT_B8G8R8A8_SRGB;
}

bool isRgba(VkFormat format)
{
    return format == VK_FORMAT_R8G8B8A8_UNORM || format == VK_FORMAT_R8G8B8A8_SRGB;
}

} // namespace

FrameCapture::FrameCapture(Renderer* renderer) : renderer(renderer) {}

// Clears the earlier result as well as arming, so ready() stays false until a frame answers this
// request and take() cannot rethrow an old failure.
void FrameCapture::request()
{
    requested = true;
    copied = false;
    image = {};
    failure = nullptr;
}

// A copy that is already finished stays available, since only the pending flag is cleared.
void FrameCapture::cancel()
{
    requested = false;
}

bool FrameCapture::ready() const
{
    return copied;
}

FrameImage FrameCapture::take()
{
    // Lowered before the rethrow, so a failed capture is reported once and ready() is false
    // afterwards either way.
    copied = false;
    if (failure) {
        std::rethrow_exception(std::exchange(failure, nullptr));
    }
    return std::exchange(image, {});
}

void FrameCapture::copyIfRequested(uint32_t imageIndex)
{
    if (!requested) {
        return;
    }
    // Cleared before the attempt so that a failing copy is not retried on every following frame.
    requested = false;
    try {
        image = readImage(imageIndex);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Set after a failure too: it means the request was answered, and take() tells which way.
    copied = true;
}

FrameImage FrameCapture::readImage(uint32_t imageIndex) const
{
    const VulkanSwapchain& swapchain = *renderer->swapchain;
    if ((swapchain.swapChainImageUsage & VK_IMAGE_USAGE_TRANSFER_SRC_BIT) == 0) {
        throw std::runtime_error("this display does not let the drawing be read back");
    }
    const VkExtent2D extent = swapchain.swapChainExtent;
    // The first factor is widened to 64 bits so the product cannot wrap at 32: 1920 x 1080 x 4 =
    // 8294400 bytes.
    const VkDeviceSize size = VkDeviceSize{extent.width} * extent.height * kBytesPerPixel;
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    VulkanHandle<VkBuffer> buffer(device, &vkDestroyBuffer);
    VulkanHandle<VkDeviceMemory> memory(device, &vkFreeMemory);
    // Host-coherent memory lets the CPU read the mapping without invalidating it first.
    renderer->buffers->createBuffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
                                    VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                    buffer, memory);

    // Submitted after the frame's drawing on the same queue, and waited for before it is presented.
    VulkanCommands& commands = *renderer->commands;
    VkCommandBuffer commandBuffer = commands.beginOneShotCommands();
    recordCopy(commandBuffer, swapchain.swapChainImages.at(imageIndex), buffer);
    commands.endOneShotCommands(commandBuffer);

    std::vector<uint8_t> pixels(static_cast<std::size_t>(size));
    void* mapped = nullptr;
    checkVulkan(vkMapMemory(device, memory, 0, size, 0, &mapped), "vkMapMemory", "failed to map the read-back memory!");
    std::memcpy(pixels.data(), mapped, pixels.size());
    vkUnmapMemory(device, memory);
    return {extent.width, extent.height, toRgba(swapchain.swapChainImageFormat, pixels)};
}

void FrameCapture::recordCopy(VkCommandBuffer commandBuffer, VkImage source, VkBuffer target) const
{
    const VkImageMemoryBarrier toTransfer =
        VulkanSwapchain::layoutBarrier(source, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                                       VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT,
                                       VK_ACCESS_TRANSFER_READ_BIT);
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         0, 0, nullptr, 0, nullptr, 1, &toTransfer);

    // Zeroed bufferRowLength and bufferImageHeight mean tightly packed rows, which the size in
    // readImage() and the pixel walk in toRgba() rely on.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {renderer->swapchain->swapChainExtent.width, renderer->swapchain->swapChainExtent.height, 1};
    vkCmdCopyImageToBuffer(commandBuffer, source, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target, 1, &region);

    // Back to the layout the presentation expects; the host reads the buffer after the wait.
    const VkImageMemoryBarrier toPresent =
        VulkanSwapchain::layoutBarrier(source, VK_IMAGE_ASPECT_COLOR_BIT, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                       VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_ACCESS_TRANSFER_READ_BIT, 0);
    // Waiting for the GPU does not by itself make the transfer's writes visible to the CPU; this
    // barrier does, ahead of the memcpy in readImage().
    VkBufferMemoryBarrier toHost{};
    toHost.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    toHost.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    toHost.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    toHost.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toHost.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    toHost.buffer = target;
    toHost.size = VK_WHOLE_SIZE;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1, &toHost,
                         1, &toPresent);
}

std::vector<uint8_t> FrameCapture::toRgba(VkFormat format, const std::vector<uint8_t>& pixels)
{
    if (!isBgra(format) && !isRgba(format)) {
        throw std::runtime_error("the drawing's pixel format cannot be written as an image");
    }
    std::vector<uint8_t> rgba(pixels);
    // The bound leaves an incomplete trailing pixel as copied: with 10 bytes, i takes 0 and 4, and
    // bytes 8 and 9 stay.
    for (std::size_t i = 0; i + kBytesPerPixel <= rgba.size(); i += kBytesPerPixel) {
        if (isBgra(format)) {
            // BGRA bytes 10, 20, 30 become 30, 20, 10; green keeps its place.
            std::swap(rgba[i], rgba[i + 2]);
        }
        // The window shows the drawing opaque, whatever the alpha channel holds.
        rgba[i + 3] = kOpaque;
    }
    return rgba;
}
