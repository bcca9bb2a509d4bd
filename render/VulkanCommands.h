#pragma once

#include "render/FrameInFlight.h"
#include "render/VulkanHandle.h"

#include <array>
#include <cstddef>
#include <vector>

class Renderer;
class VulkanPipeline;

// The command pool, one framebuffer and present semaphore per swapchain image, the frames in
// flight, and the command buffer of uploads and layout changes.
class VulkanCommands {
public:
    // The CPU records one frame while the GPU draws the one before.
    static constexpr std::size_t kFramesInFlight = 2;

    explicit VulkanCommands(Renderer* renderer);

    void createCommandPool();
    void createFramebuffers();
    // A semaphore per swapchain image: presenting waits on the one of the image it shows.
    void createPresentSemaphores();
    // Command buffers, acquire semaphores and fences of the frames in flight (the uniform blocks
    // are the buffers stage's).
    void createFrames();

    // Draws one frame, with the lighter surface when asked, into the next swapchain image and
    // presents it; rebuilds an outdated swapchain. False when no frame was drawn (no image within
    // the acquire timeout, or a swapchain that waits for the panel to have an area): the caller
    // tries again later.
    bool renderFrame(bool lighterSurface);

    // Waits until the GPU has finished every frame in flight, so that what they read can go.
    void waitForFrames() const;

    // Begins recording the upload and layout-change command buffer afresh; one use at a time.
    VkCommandBuffer beginOneShotCommands() const;
    // Submits and waits until the graphics queue is idle, so the buffer may be recorded again.
    void endOneShotCommands(VkCommandBuffer commandBuffer) const;

    Renderer* renderer;
    std::vector<VulkanHandle<VkFramebuffer>> swapChainFramebuffers;
    std::vector<VulkanHandle<VkSemaphore>> renderFinished;
    VulkanHandle<VkCommandPool> commandPool;
    std::array<FrameInFlight, kFramesInFlight> frames;
    // Freed with the pool, like the frames' command buffers.
    VkCommandBuffer oneShotCommands = VK_NULL_HANDLE;
    std::size_t currentFrame = 0;

private:
    // Binds the pipeline with the frame's descriptor set.
    static void bindPipeline(VkCommandBuffer commandBuffer, const VulkanPipeline& pipeline, const FrameInFlight& frame);
    // Draws `instances` squares or ribbons from the frame's overlay block at `offset`, their corners
    // made by the pipeline's vertex shader from its push constants.
    template <typename Constants>
    static void drawOverlayInstances(VkCommandBuffer commandBuffer, const VulkanPipeline& pipeline,
                                     const FrameInFlight& frame, VkDeviceSize offset, const Constants& constants,
                                     uint32_t corners, uint32_t instances);
    void recordCommandBuffer(const FrameInFlight& frame, uint32_t imageIndex, bool lighterSurface) const;
    void submit(const FrameInFlight& frame, uint32_t imageIndex) const;
    // False when the presentation engine found the swapchain outdated.
    bool present(uint32_t imageIndex) const;
};
