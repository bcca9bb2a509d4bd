#pragma once

#include "render/VulkanHandle.h"

#include <vector>

class Renderer;

// The command pool, one framebuffer and pre-recorded command buffer per swapchain image, the
// frame semaphores, and single-use command buffers for uploads and layout changes.
class VulkanCommands {
public:
    explicit VulkanCommands(Renderer* renderer);

    void createCommandPool();
    void createFramebuffers();
    void createCommandBuffers();
    void createSemaphores();

    // Acquires an image, submits its command buffer and presents it; rebuilds an outdated swapchain.
    void renderFrame();

    VkCommandBuffer beginOneShotCommands() const;
    // Submits, waits until the graphics queue is idle and frees the command buffer.
    void endOneShotCommands(VkCommandBuffer commandBuffer) const;

    Renderer* renderer;
    std::vector<VulkanHandle<VkFramebuffer>> swapChainFramebuffers;
    VulkanHandle<VkCommandPool> commandPool;
    std::vector<VkCommandBuffer> commandBuffers;
    VulkanHandle<VkSemaphore> acquiredSemaphore;
    VulkanHandle<VkSemaphore> renderedSemaphore;

private:
    void recordCommandBuffer(std::size_t index) const;
};
