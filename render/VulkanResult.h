#pragma once

#include "render/VulkanLoader.h"

#include <string>

// The name of a result code as the Vulkan headers spell it ("VK_ERROR_DEVICE_LOST").
std::string vulkanResultName(VkResult result);

// Throws std::runtime_error naming the call and the result unless the result is VK_SUCCESS.
void checkVulkan(VkResult result, const char* call);
