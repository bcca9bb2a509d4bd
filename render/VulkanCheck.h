#pragma once

#include "render/VulkanLoader.h"

#include <string>

// The name of a result code, as in the Vulkan headers ("VK_ERROR_DEVICE_LOST"); the number for one
// this table does not know.
std::string vulkanResultName(VkResult result);

// Throws std::runtime_error when a Vulkan call failed (a negative result). The text names the call
// and the result: "vkQueueSubmit failed: VK_ERROR_DEVICE_LOST", or, where the failure has a text of
// its own, that text followed by the call and the result in brackets:
// "failed to create render pass! (vkCreateRenderPass: VK_ERROR_OUT_OF_HOST_MEMORY)".
void checkVulkan(VkResult result, const char* call, const char* failure = nullptr);

// Throws std::runtime_error naming a loader entry point that came back null.
void checkEntryPoint(const void* function, const char* name);
