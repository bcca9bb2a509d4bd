#include "render/VulkanCommands.h"

#include "render/FrameCapture.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanDevice.h"
#include "render/VulkanPipeline.h"
#include "render/VulkanSwapchain.h"

#include <limits>
#include <stdexcept>

namespace {

constexpr uint64_t kNoTimeout = std::numeric_limits<uint64_t>::max();

} // namespace

VulkanCommands::VulkanCommands(Renderer* renderer) : renderer(renderer) {}

void VulkanCommands::createCommandPool()
{
    const VulkanDevice& device = *renderer->device;
    commandPool.bind(device.device, &vkDestroyCommandPool);

    VkCommandPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    poolInfo.queueFamilyIndex = static_cast<uint32_t>(device.findQueueFamilyPair(device.physicalDevice).graphicsFamily);
    if (vkCreateCommandPool(device.device, &poolInfo, nullptr, commandPool.replace()) != VK_SUCCESS) {
        throw std::runtime_error("failed to create command pool!");
    }
}

void VulkanCommands::createFramebuffers()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VulkanSwapchain& swapchain = *renderer->swapchain;
    swapChainFramebuffers.resize(swapchain.swapChainImageViews.size(),
                                 VulkanHandle<VkFramebuffer>(device, &vkDestroyFramebuffer));

    for (std::size_t i = 0; i < swapChainFramebuffers.size(); ++i) {
        const VkImageView attachments[] = {swapchain.swapChainImageViews[i], swapchain.depthImageView};
        VkFramebufferCreateInfo framebufferInfo{};
        framebufferInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        framebufferInfo.renderPass = renderer->surfacePipeline->renderPass;
        framebufferInfo.attachmentCount = 2;
        framebufferInfo.pAttachments = attachments;
        framebufferInfo.width = swapchain.swapChainExtent.width;
        framebufferInfo.height = swapchain.swapChainExtent.height;
        framebufferInfo.layers = 1;
        if (vkCreateFramebuffer(device, &framebufferInfo, nullptr, swapChainFramebuffers[i].replace()) !=
            VK_SUCCESS) {
            throw std::runtime_error("failed to create framebuffer!");
        }
    }
}

void VulkanCommands::createCommandBuffers()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    if (!commandBuffers.empty()) {
        vkFreeCommandBuffers(device, commandPool, static_cast<uint32_t>(commandBuffers.size()),
                             commandBuffers.data());
        commandBuffers.clear();
    }

    commandBuffers.resize(swapChainFramebuffers.size());
    VkCommandBufferAllocateInfo allocInfo{};
    allocInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocInfo.commandPool = commandPool;
    allocInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocInfo.commandBufferCount = static_cast<uint32_t>(commandBuffers.size());
    if (vkAllocateCommandBuffers(device, &allocInfo, commandBuffers.data()) != VK_SUCCESS) {
        commandBuffers.clear();
        throw std::runtime_error("failed to allocate command buffers!");
    }
    for (std::size_t i = 0; i < commandBuffers.size(); ++i) {
        recordCommandBuffer(i);
    }
}

void VulkanCommands::recordCommandBuffer(std::size_t index) const
{
    const VulkanSwapchain& swapchain = *renderer->swapchain;
    const VulkanBuffers& buffers = *renderer->buffers;
    VkCommandBuffer commandBuffer = commandBuffers[index];

    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_SIMULTANEOUS_USE_BIT;
    vkBeginCommandBuffer(commandBuffer, &beginInfo);

    VkClearValue clearValues[2]{};
    clearValues[0].color = {{0.0f, 0.0f, 0.0f, 1.0f}};
    clearValues[1].depthStencil = {1.0f, 0};
    VkRenderPassBeginInfo renderPassInfo{};
    renderPassInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    renderPassInfo.renderPass = renderer->surfacePipeline->renderPass;
    renderPassInfo.framebuffer = swapChainFramebuffers[index];
    renderPassInfo.renderArea = {{0, 0}, swapchain.swapChainExtent};
    renderPassInfo.clearValueCount = 2;
    renderPassInfo.pClearValues = clearValues;
    vkCmdBeginRenderPass(commandBuffer, &renderPassInfo, VK_SUBPASS_CONTENTS_INLINE);

    // The surface first, then the control net over it, both tested against one depth buffer.
    const VulkanPipeline* pipelines[] = {renderer->surfacePipeline, renderer->controlNetPipeline};
    for (std::size_t list = 0; list < 2; ++list) {
        const VulkanPipeline& pipeline = *pipelines[list];
        const VkBuffer vertexBuffer = buffers.vertexBuffers[list];
        if (vertexBuffer == VK_NULL_HANDLE) {
            continue; // nothing was ever uploaded into this slot (a hidden net from the start)
        }
        const VkDeviceSize offset = 0;
        vkCmdBindPipeline(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.graphicsPipeline);
        vkCmdBindVertexBuffers(commandBuffer, 0, 1, &vertexBuffer, &offset);
        vkCmdBindIndexBuffer(commandBuffer, buffers.indexBuffers[list], 0, VK_INDEX_TYPE_UINT32);
        vkCmdBindDescriptorSets(commandBuffer, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.pipelineLayout, 0, 1,
                                &buffers.descriptorSet, 0, nullptr);
        vkCmdDrawIndexed(commandBuffer, static_cast<uint32_t>(buffers.indexLists[list].size()), 1, 0, 0, 0);
    }

    vkCmdEndRenderPass(commandBuffer);
    if (vkEndCommandBuffer(commandBuffer) != VK_SUCCESS) {
        throw std::runtime_error("failed to record command buffer!");
    }
}

void VulkanCommands::createSemaphores()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    acquiredSemaphore.bind(device, &vkDestroySemaphore);
    renderedSemaphore.bind(device, &vkDestroySemaphore);

    VkSemaphoreCreateInfo semaphoreInfo{};
    semaphoreInfo.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    if (vkCreateSemaphore(device, &semaphoreInfo, nullptr, acquiredSemaphore.replace()) != VK_SUCCESS ||
        vkCreateSemaphore(device, &semaphoreInfo, nullptr, renderedSemaphore.replace()) != VK_SUCCESS) {
        throw std::runtime_error("failed to create semaphores!");
    }
}

void VulkanCommands::renderFrame()
{
    const VulkanDevice& device = *renderer->device;
    const VkSwapchainKHR swapChain = renderer->swapchain->swapChain;

    uint32_t imageIndex = 0;
    const VkResult acquired =
        vkAcquireNextImageKHR(device.device, swapChain, kNoTimeout, acquiredSemaphore, VK_NULL_HANDLE, &imageIndex);
    if (acquired == VK_ERROR_OUT_OF_DATE_KHR) {
        renderer->rebuildSwapchain();
        return;
    }
    if (acquired != VK_SUCCESS && acquired != VK_SUBOPTIMAL_KHR) {
        throw std::runtime_error("failed to acquire swap chain image!");
    }

    const VkSemaphore waitSemaphore = acquiredSemaphore;
    const VkSemaphore signalSemaphore = renderedSemaphore;
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.waitSemaphoreCount = 1;
    submitInfo.pWaitSemaphores = &waitSemaphore;
    submitInfo.pWaitDstStageMask = &waitStage;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &commandBuffers[imageIndex];
    submitInfo.signalSemaphoreCount = 1;
    submitInfo.pSignalSemaphores = &signalSemaphore;
    if (vkQueueSubmit(device.graphicsQueue, 1, &submitInfo, VK_NULL_HANDLE) != VK_SUCCESS) {
        throw std::runtime_error("failed to submit draw command buffer!");
    }
    renderer->capture->copyIfRequested(imageIndex);

    VkPresentInfoKHR presentInfo{};
    presentInfo.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    presentInfo.waitSemaphoreCount = 1;
    presentInfo.pWaitSemaphores = &signalSemaphore;
    presentInfo.swapchainCount = 1;
    presentInfo.pSwapchains = &swapChain;
    presentInfo.pImageIndices = &imageIndex;
    const VkResult presented = vkQueuePresentKHR(device.presentQueue, &presentInfo);
    if (presented == VK_ERROR_OUT_OF_DATE_KHR || presented == VK_SUBOPTIMAL_KHR) {
        renderer->rebuildSwapchain();
    } else if (presented != VK_SUCCESS) {
        throw std::runtime_error("failed to present swap chain image!");
    }
}

VkCommandBuffer VulkanCommands::beginOneShotCommands() const
{
    VkCommandBufferAllocateInfo allocInfo{};
    allocInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocInfo.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocInfo.commandPool = commandPool;
    allocInfo.commandBufferCount = 1;
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    vkAllocateCommandBuffers(renderer->device->device, &allocInfo, &commandBuffer);

    VkCommandBufferBeginInfo beginInfo{};
    beginInfo.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(commandBuffer, &beginInfo);
    return commandBuffer;
}

void VulkanCommands::endOneShotCommands(VkCommandBuffer commandBuffer) const
{
    const VulkanDevice& device = *renderer->device;
    vkEndCommandBuffer(commandBuffer);
    VkSubmitInfo submitInfo{};
    submitInfo.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submitInfo.commandBufferCount = 1;
    submitInfo.pCommandBuffers = &commandBuffer;
    vkQueueSubmit(device.graphicsQueue, 1, &submitInfo, VK_NULL_HANDLE);
    vkQueueWaitIdle(device.graphicsQueue);
    vkFreeCommandBuffers(device.device, commandPool, 1, &commandBuffer);
}
