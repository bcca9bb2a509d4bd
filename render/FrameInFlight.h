#pragma once

#include "render/OverlayBlock.h"
#include "render/UniformBlock.h"
#include "render/VulkanHandle.h"

// What one frame in flight owns, so that the CPU can record the next frame while the GPU still
// draws the previous one: its command buffer, the semaphore its image is acquired on, the fence that
// tells when the GPU is done with it, and its own persistently mapped uniform block and view overlay.
struct FrameInFlight {
    VkCommandBuffer commandBuffer = VK_NULL_HANDLE;
    VulkanHandle<VkSemaphore> imageAvailable;
    VulkanHandle<VkFence> finished;
    VulkanHandle<VkBuffer> uniformBuffer;
    VulkanHandle<VkDeviceMemory> uniformMemory;
    UniformBlock* mappedUniform = nullptr;
    VulkanHandle<VkBuffer> overlayBuffer;
    VulkanHandle<VkDeviceMemory> overlayMemory;
    OverlayBlock* mappedOverlay = nullptr;
    VkDescriptorSet descriptorSet = VK_NULL_HANDLE;
};
