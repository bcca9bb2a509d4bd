/*
 * Records, submits and presents the frames, and runs the one-shot commands of uploads and layout
 * changes. renderFrame drives a frame: it waits for the fence of the current slot, acquires an
 * image, writes the transforms, records, submits, moves to the other slot and presents. Two kinds
 * of index must be kept apart: currentFrame picks the fence, acquire semaphore and mapped blocks,
 * while the acquired image index picks the framebuffer and the present semaphore. The pool must
 * exist before createFrames allocates from it, and the swapchain views and the render pass before
 * createFramebuffers. One-shot commands share a single buffer and block until the graphics queue
 * is idle.
 */
#include "render/VulkanCommands.h"

#include "render/FrameCapture.h"
#include "render/HandleConstants.h"
#include "render/LineConstants.h"
#include "render/SurfaceMode.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanDevice.h"
#include "render/VulkanPipeline.h"
#include "render/VulkanSwapchain.h"

#include <stdexcept>

namespace {

// Long enough for any image the presentation engine is about to give back; short enough that a
// stuck presentation engine leaves the window responsive (the frame is tried again later).
constexpr uint64_t kAcquireTimeout = 100'000'000; // nanoseconds
// A frame's own GPU work ends long before this unless the device is lost.
constexpr uint64_t kFrameFenceTimeout = 10'000'000'000; // nanoseconds
// A handle, or a segment's ribbon, is two triangles, its corners made by the vertex shader.
constexpr uint32_t kHandleCorners = 6;
constexpr uint32_t kRibbonCorners = 6;

VkSemaphoreCreateInfo semaphoreInfo()
{
    VkSemaphoreCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    return info;
}

// Waits for frames' fences. A frame still running after kFrameFenceTimeout means a lost device, so the
// timeout is a failure here, not a result to go on from.
void waitForFences(VkDevice device, uint32_t count, const VkFence* fences)
{
    // VK_TRUE waits for all the fences given, not just for the first one to signal.
    const VkResult waited = vkWaitForFences(device, count, fences, VK_TRUE, kFrameFenceTimeout);
    // VK_TIMEOUT is a positive result, which checkVulkan would let pass as a success, so it is
    // caught before that call.
    if (waited == VK_TIMEOUT) {
        throw std::runtime_error("vkWaitForFences failed: VK_TIMEOUT");
    }
    checkVulkan(waited, "vkWaitForFences");
}

} // namespace

VulkanCommands::VulkanCommands(Renderer* renderer) : renderer(renderer) {}

// Needs the chosen physical device, the logical device and the surface, because the queue family
// is looked up again here.
void VulkanCommands::createCommandPool()
{
    const VulkanDevice& device = *renderer->device;
    commandPool.bind(device.device, &vkDestroyCommandPool);

    VkCommandPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    // Each frame in flight records its command buffer afresh.
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    // Command buffers may only be submitted to queues of their pool's family. The same search
    // chose the family of graphicsQueue in createDevice, and both the frames and the one-shot
    // commands go to that queue.
    poolInfo.queueFamilyIndex = static_cast<uint32_t>(device.findQueueFamilyPair(device.physicalDevice).graphicsFamily);
    checkVulkan(vkCreateCommandPool(device.device, &poolInfo, nullptr, commandPool.replace()), "vkCreateCommandPool",
                "failed to create command pool!");

    // One buffer for every upload and layout change, recorded afresh each time: a buffer allocated
    // and freed per upload leaves state behind in synchronisation validation (a few kB each).
    VkCommandBufferAllocateInfo allocInfo{};
    allocInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocInfo.commandPool = commandPool;
    allocInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocInfo.commandBufferCount = 1;
    checkVulkan(vkAllocateCommandBuffers(device.device, &allocInfo, &oneShotCommands), "vkAllocateCommandBuffers",
                "failed to allocate command buffers!");
}

// Makes one framebuffer per swapchain image view. They hold the size and the views of the present
// swapchain, so they have to be made again whenever it is replaced.
void VulkanCommands::createFramebuffers()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VulkanSwapchain& swapchain = *renderer->swapchain;
    swapChainFramebuffers.resize(swapchain.swapChainImageViews.size());

    for (std::size_t i = 0; i < swapChainFramebuffers.size(); ++i) {
        swapChainFramebuffers[i].bind(device, &vkDestroyFramebuffer);
        // The order is colour, then depth, and the clear values in recordCommandBuffer follow the
        // same order. All framebuffers share the one depth view.
        const VkImageView attachments[] = {swapchain.swapChainImageViews[i], swapchain.depthImageView};
        VkFramebufferCreateInfo framebufferInfo{};
        framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        framebufferInfo.renderPass = renderer->surfacePipeline->renderPass;
        framebufferInfo.attachmentCount = 2;
        framebufferInfo.pAttachments = attachments;
        framebufferInfo.width = swapchain.swapChainExtent.width;
        framebufferInfo.height = swapchain.swapChainExtent.height;
        framebufferInfo.layers = 1;
        checkVulkan(vkCreateFramebuffer(device, &framebufferInfo, nullptr, swapChainFramebuffers[i].replace()),
                    "vkCreateFramebuffer", "failed to create framebuffer!");
    }
}

// The count follows the swapchain's images, not the frames in flight: with 3 images and 2 frames
// there are 3 semaphores. Present semaphores of the earlier swapchain must no longer be in use
// when this is called.
void VulkanCommands::createPresentSemaphores()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    // Clearing first drops the whole earlier set, where resize alone would keep the handles that
    // still fit the new count.
    renderFinished.clear();
    renderFinished.resize(renderer->swapchain->swapChainImages.size());
    const VkSemaphoreCreateInfo info = semaphoreInfo();
    for (VulkanHandle<VkSemaphore>& semaphore : renderFinished) {
        semaphore.bind(device, &vkDestroySemaphore);
        checkVulkan(vkCreateSemaphore(device, &info, nullptr, semaphore.replace()), "vkCreateSemaphore",
                    "failed to create semaphores!");
    }
}

// Fills the slots once the pool exists. The members of a slot that recording also reads, such as
// the descriptor set and the mapped blocks, are not set here and must be in place before the first
// renderFrame.
void VulkanCommands::createFrames()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VkSemaphoreCreateInfo acquireInfo = semaphoreInfo();
    VkFenceCreateInfo fenceInfo{};
    fenceInfo.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    // Signalled, so that the first use of each frame does not wait for a frame that never ran.
    fenceInfo.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    VkCommandBufferAllocateInfo allocInfo{};
    allocInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocInfo.commandPool = commandPool;
    allocInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocInfo.commandBufferCount = 1;

    for (FrameInFlight& frame : frames) {
        checkVulkan(vkAllocateCommandBuffers(device, &allocInfo, &frame.commandBuffer), "vkAllocateCommandBuffers",
                    "failed to allocate command buffers!");
        frame.imageAvailable.bind(device, &vkDestroySemaphore);
        checkVulkan(vkCreateSemaphore(device, &acquireInfo, nullptr, frame.imageAvailable.replace()),
                    "vkCreateSemaphore", "failed to create semaphores!");
        frame.finished.bind(device, &vkDestroyFence);
        checkVulkan(vkCreateFence(device, &fenceInfo, nullptr, frame.finished.replace()), "vkCreateFence");
    }
}

// The set goes in as set 0 without dynamic offsets. Each frame has its own set, so switching
// frames switches the uniform block without touching the pipeline.
void VulkanCommands::bindPipeline(VkCommandBuffer commandBuffer, const VulkanPipeline& pipeline,
                                  const FrameInFlight& frame)
{
    vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.graphicsPipeline);
    vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.pipelineLayout, 0, 1,
                            &frame.descriptorSet, 0, nullptr);
}

// One overlay buffer holds several arrays, and `offset` selects the one read at binding 0. With 5
// handles of 6 corners, the draw runs the vertex shader for 30 corners. The type of `constants`
// has to match the push constants the pipeline's layout declares, since its full size is pushed
// from offset 0.
template <typename Constants>
void VulkanCommands::drawOverlayInstances(VkCommandBuffer commandBuffer, const VulkanPipeline& pipeline,
                                          const FrameInFlight& frame, VkDeviceSize offset, const Constants& constants,
                                          uint32_t corners, uint32_t instances)
{
    const VkBuffer overlayBuffer = frame.overlayBuffer;
    bindPipeline(commandBuffer, pipeline, frame);
    vkCmdBindVertexBuffers(commandBuffer, 0, 1, &overlayBuffer, &offset);
    vkCmdPushConstants(commandBuffer, pipeline.pipelineLayout, pipeline.shaders.pushConstantStages, 0,
                       sizeof(constants), &constants);
    vkCmdDraw(commandBuffer, corners, instances, 0, 0);
}

// Records the whole frame anew, so changes to the mesh, mode or overlay show up without any cached
// commands to invalidate. The caller must have waited for the frame's fence: both the command
// buffer and the mapped overlay block are overwritten here, and the GPU may not still be reading
// them.
void VulkanCommands::recordCommandBuffer(const FrameInFlight& frame, uint32_t imageIndex, bool lighterSurface) const
{
    const VulkanSwapchain& swapchain = *renderer->swapchain;
    const VulkanBuffers& buffers = *renderer->buffers;
    VkCommandBuffer commandBuffer = frame.commandBuffer;

    // Resetting a single buffer is allowed only because the pool was created with
    // VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT.
    checkVulkan(vkResetCommandBuffer(commandBuffer, 0), "vkResetCommandBuffer");
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    checkVulkan(vkBeginCommandBuffer(commandBuffer, &beginInfo), "vkBeginCommandBuffer",
                "failed to begin recording command buffer!");

    VkClearValue clearValues[2]{};
    clearValues[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    // Depth is cleared to 1.0, the far end of the range, so the first fragment at a nearer depth
    // can win.
    clearValues[1].depthStencil = {1.0f, 0};
    VkRenderPassBeginInfo renderPassInfo{};
    renderPassInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    renderPassInfo.renderPass = renderer->surfacePipeline->renderPass;
    renderPassInfo.framebuffer = swapChainFramebuffers[imageIndex];
    renderPassInfo.renderArea = {{0, 0}, swapchain.swapChainExtent};
    renderPassInfo.clearValueCount = 2;
    renderPassInfo.pClearValues = clearValues;
    vkCmdBeginRenderPass(commandBuffer, &renderPassInfo, VK_SUBPASS_CONTENTS_INLINE);

    // The surface first, then the control net over it, both tested against one depth buffer.
    // The analysis modes colour the surface from its shading vertices, bound beside its vertices.
    // The highlighted row's lines come before the net, whose same lines then fail the depth test
    // and leave the highlight; the overlay lines follow, on the mesh drawn, and the handles come last.
    const OverlayLines& lines = renderer->lines;
    // Copies the overlay into this frame's mapped block and returns how much of each kind was
    // written; the draws below rely on these counts. The segments must belong to the surface that
    // is drawn, so the lighter surface brings its own.
    const OverlayBlock::Counts overlay =
        frame.mappedOverlay->write(renderer->overlay, lighterSurface ? lines.lighterSegments : lines.segments);
    const bool shaded = renderer->surfaceMode != SurfaceMode::Lit;
    // Indexed by list like the vertex and index buffers: the surface's pipeline first, then the
    // control net's.
    const VulkanPipeline* pipelines[] = {shaded ? renderer->shadingPipeline : renderer->surfacePipeline,
                                         renderer->controlNetPipeline};
    for (std::size_t list = 0; list < 2; ++list) {
        // This stands before the null check of the vertex buffer, so the highlighted lines are
        // drawn even when the net itself has no buffer and is skipped.
        if (list == kControlNetList && overlay.lineIndices > 0) {
            // The vertices are bound at the start of their array inside the block, so the line
            // indices count from 0 there.
            const VkDeviceSize lineVertices = offsetof(OverlayBlock, lineVertices);
            const VkBuffer overlayBuffer = frame.overlayBuffer;
            bindPipeline(commandBuffer, *renderer->controlNetPipeline, frame);
            vkCmdBindVertexBuffers(commandBuffer, 0, 1, &overlayBuffer, &lineVertices);
            vkCmdBindIndexBuffer(commandBuffer, frame.overlayBuffer, offsetof(OverlayBlock, lineIndices),
                                 VK_INDEX_TYPE_UINT32);
            vkCmdDrawIndexed(commandBuffer, overlay.lineIndices, 1, 0, 0, 0);
        }
        const VulkanPipeline& pipeline = *pipelines[list];
        const VkBuffer vertexBuffer = buffers.vertexBuffers[list];
        if (vertexBuffer == VK_NULL_HANDLE) {
            continue; // nothing was ever uploaded into this slot (a hidden net from the start)
        }
        // Only the index list changes for the lighter surface; both lists index the same vertices,
        // so the vertex and shading buffers stay as they are.
        const bool lighter = lighterSurface && list == kSurfaceList;
        const VkBuffer indexBuffer = lighter ? buffers.lighterSurfaceIndexBuffer : buffers.indexBuffers[list];
        const std::size_t indexCount = lighter ? buffers.lighterSurfaceIndices.size() : buffers.indexLists[list].size();
        const VkBuffer vertexBuffers[] = {vertexBuffer, buffers.shadingBuffer};
        const VkDeviceSize offsets[] = {0, 0};
        // The pipeline decides how many of the two buffers are bound. One that declares a single
        // binding takes the vertices alone, and the shading buffer's entry is then not read.
        const uint32_t bindingCount = static_cast<uint32_t>(pipeline.shaders.bindings.size());
        bindPipeline(commandBuffer, pipeline, frame);
        vkCmdBindVertexBuffers(commandBuffer, 0, bindingCount, vertexBuffers, offsets);
        // Pipelines without push constants skip this, as pushing to a layout that declares no
        // range is invalid.
        if (pipeline.shaders.pushConstantBytes > 0) {
            const ShadingConstants constants = ShadingConstants::of(renderer->surfaceMode);
            vkCmdPushConstants(commandBuffer, pipeline.pipelineLayout, pipeline.shaders.pushConstantStages, 0,
                               sizeof(constants), &constants);
        }
        vkCmdBindIndexBuffer(commandBuffer, indexBuffer, 0, VK_INDEX_TYPE_UINT32);
        vkCmdDrawIndexed(commandBuffer, static_cast<uint32_t>(indexCount), 1, 0, 0, 0);
    }
    // The overlay constants are worked out from the present extent at each recording, so a new
    // window size takes effect with the next frame. A count of zero skips its draw altogether.
    const VkExtent2D extent = swapchain.swapChainExtent;
    if (overlay.segments > 0) {
        drawOverlayInstances(commandBuffer, *renderer->linePipeline, frame, offsetof(OverlayBlock, segments),
                             LineConstants::of(extent.width, extent.height), kRibbonCorners, overlay.segments);
    }
    if (overlay.handles > 0) {
        drawOverlayInstances(commandBuffer, *renderer->handlePipeline, frame, offsetof(OverlayBlock, handles),
                             HandleConstants::of(extent.width, extent.height), kHandleCorners, overlay.handles);
    }

    vkCmdEndRenderPass(commandBuffer);
    checkVulkan(vkEndCommandBuffer(commandBuffer), "vkEndCommandBuffer", "failed to record command buffer!");
}

// Each early return leaves the slot reusable: its fence is still signalled and currentFrame has
// not moved, so the next call starts again with the same slot.
bool VulkanCommands::renderFrame(bool lighterSurface)
{
    if (renderer->swapchainStale) {
        renderer->rebuildSwapchain();
        // Still stale after a rebuild means there is no swapchain to draw into yet.
        if (renderer->swapchainStale) {
            return false;
        }
    }
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    FrameInFlight& frame = frames[currentFrame];
    const VkFence finished = frame.finished;
    // After this the GPU is done with the slot's command buffer, uniform block and overlay block,
    // so the CPU may overwrite them.
    waitForFences(device, 1, &finished);

    uint32_t imageIndex = 0;
    const VkResult acquired = vkAcquireNextImageKHR(device, renderer->swapchain->swapChain, kAcquireTimeout,
                                                    frame.imageAvailable, VK_NULL_HANDLE, &imageIndex);
    // Both results are positive and would pass checkVulkan, but no image was acquired and
    // imageIndex means nothing.
    if (acquired == VK_TIMEOUT || acquired == VK_NOT_READY) {
        return false;
    }
    // Tested before checkVulkan, which would throw for this negative code. VK_SUBOPTIMAL_KHR does
    // deliver an image, so that frame is drawn and the rebuild waits until after presenting.
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        renderer->rebuildSwapchain();
        return false;
    }
    checkVulkan(acquired, "vkAcquireNextImageKHR", "failed to acquire swap chain image!");

    // Reset only now that the frame is sure to be submitted: a fence left unsignalled would
    // make the next wait on it last forever.
    checkVulkan(vkResetFences(device, 1, &finished), "vkResetFences");
    renderer->buffers->writeTransforms(*frame.mappedUniform);
    recordCommandBuffer(frame, imageIndex, lighterSurface);
    submit(frame, imageIndex);
    // With two slots the index runs 0, 1, 0, 1. It moves on before presenting because the slot is
    // already submitted by then.
    currentFrame = (currentFrame + 1) % kFramesInFlight;
    // present stands first so that it runs even when the acquire was suboptimal; with the operands
    // swapped, || would skip it and the image would never be shown.
    if (!present(imageIndex) || acquired == VK_SUBOPTIMAL_KHR) {
        renderer->rebuildSwapchain();
    }
    return true;
}

// Queues the recorded frame. It starts on the slot's acquire semaphore, signals the image's
// present semaphore for present(), and signals the slot's fence, which renderFrame has to have
// reset beforehand.
void VulkanCommands::submit(const FrameInFlight& frame, uint32_t imageIndex) const
{
    const VkSemaphore waitSemaphore = frame.imageAvailable;
    const VkSemaphore signalSemaphore = renderFinished[imageIndex];
    // Only the writing of colour waits for the image; vertex work may start before it is
    // available.
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.waitSemaphoreCount = 1;
    submitInfo.pWaitSemaphores = &waitSemaphore;
    submitInfo.pWaitDstStageMask = &waitStage;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &frame.commandBuffer;
    submitInfo.signalSemaphoreCount = 1;
    submitInfo.pSignalSemaphores = &signalSemaphore;
    checkVulkan(vkQueueSubmit(renderer->device->graphicsQueue, 1, &submitInfo, frame.finished), "vkQueueSubmit",
                "failed to submit draw command buffer!");
    // Called after the drawing is queued and before the image is handed to the presentation
    // engine, while the image still belongs to this program.
    renderer->capture->copyIfRequested(imageIndex);
}

bool VulkanCommands::present(uint32_t imageIndex) const
{
    const VkSemaphore waitSemaphore = renderFinished[imageIndex];
    const VkSwapchainKHR swapChain = renderer->swapchain->swapChain;
    VkPresentInfoKHR presentInfo{};
    presentInfo.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    presentInfo.waitSemaphoreCount = 1;
    presentInfo.pWaitSemaphores = &waitSemaphore;
    presentInfo.swapchainCount = 1;
    presentInfo.pSwapchains = &swapChain;
    presentInfo.pImageIndices = &imageIndex;
    const VkResult presented = vkQueuePresentKHR(renderer->device->presentQueue, &presentInfo);
    // For VK_SUBOPTIMAL_KHR the image was still queued for showing; both codes return false so
    // that the caller rebuilds the swapchain.
    if (presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR) {
        return false;
    }
    checkVulkan(presented, "vkQueuePresentKHR", "failed to present swap chain image!");
    return true;
}

// Slots that never ran do not block, because their fences were created signalled. The fences cover
// the drawing, not the showing of the images.
void VulkanCommands::waitForFrames() const
{
    std::array<VkFence, kFramesInFlight> fences{};
    for (std::size_t i = 0; i < kFramesInFlight; ++i) {
        fences[i] = frames[i].finished;
    }
    waitForFences(renderer->device->device, static_cast<uint32_t>(fences.size()), fences.data());
}

// Resetting is allowed because endOneShotCommands waited for the previous use. The returned handle
// is the shared buffer itself, so a second begin before the matching end would discard what was
// recorded.
VkCommandBuffer VulkanCommands::beginOneShotCommands() const
{
    checkVulkan(vkResetCommandBuffer(oneShotCommands, 0), "vkResetCommandBuffer");
    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    checkVulkan(vkBeginCommandBuffer(oneShotCommands, &beginInfo), "vkBeginCommandBuffer");
    return oneShotCommands;
}

void VulkanCommands::endOneShotCommands(VkCommandBuffer commandBuffer) const
{
    const VulkanDevice& device = *renderer->device;
    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &commandBuffer;
    checkVulkan(vkEndCommandBuffer(commandBuffer), "vkEndCommandBuffer");
    checkVulkan(vkQueueSubmit(device.graphicsQueue, 1, &submitInfo, VK_NULL_HANDLE), "vkQueueSubmit");
    // No fence is used, so the wait covers everything on the graphics queue, frames in flight
    // included. An upload therefore holds up the caller until those are drawn as well.
    checkVulkan(vkQueueWaitIdle(device.graphicsQueue), "vkQueueWaitIdle");
}
