/*
 * Turns Vulkan result codes into readable text and failed calls into exceptions; the check builds
 * its message from the name lookup, which scans one constant table.
 */
#include "render/VulkanResult.h"

#include <stdexcept>

namespace {

struct ResultName {
    VkResult result;
    const char* name;
};

constexpr ResultName kResultNames[] = {
    {VK_SUCCESS, "VK_SUCCESS"},
    {VK_NOT_READY, "VK_NOT_READY"},
    {VK_TIMEOUT, "VK_TIMEOUT"},
    {VK_SUBOPTIMAL_KHR, "VK_SUBOPTIMAL_KHR"},
    {VK_ERROR_OUT_OF_HOST_MEMORY, "VK_ERROR_OUT_OF_HOST_MEMORY"},
    {VK_ERROR_OUT_OF_DEVICE_MEMORY, "VK_ERROR_OUT_OF_DEVICE_MEMORY"},
    {VK_ERROR_INITIALIZATION_FAILED, "VK_ERROR_INITIALIZATION_FAILED"},
    {VK_ERROR_DEVICE_LOST, "VK_ERROR_DEVICE_LOST"},
    {VK_ERROR_MEMORY_MAP_FAILED, "VK_ERROR_MEMORY_MAP_FAILED"},
    {VK_ERROR_SURFACE_LOST_KHR, "VK_ERROR_SURFACE_LOST_KHR"},
    {VK_ERROR_OUT_OF_DATE_KHR, "VK_ERROR_OUT_OF_DATE_KHR"},
    {VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT, "VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT"},
};

} // namespace

std::string vulkanResultName(VkResult result)
{
    for (const ResultName& entry : kResultNames) {
        if (entry.result == result) {
            return entry.name;
        }
    }
    // A code outside the table still yields its number: VK_ERROR_FEATURE_NOT_PRESENT, which is -8,
    // becomes "VkResult -8".
    return "VkResult " + std::to_string(static_cast<int>(result));
}

void checkVulkan(VkResult result, const char* call)
{
    // Non-error codes throw too, VK_SUBOPTIMAL_KHR and VK_TIMEOUT among them, so a caller that
    // accepts those must test the result itself.
    if (result != VK_SUCCESS) {
        throw std::runtime_error(std::string(call) + " failed: " + vulkanResultName(result));
    }
}
