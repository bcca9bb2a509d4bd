/*
 * Turns Vulkan result codes into text and failed calls into exceptions. checkVulkan lets a result
 * of zero or above pass and throws std::runtime_error for a negative one, with vulkanResultName
 * supplying the readable code. checkEntryPoint does the same job for function pointers, where null
 * is the failure and there is no result code to report.
 */
#include "render/VulkanCheck.h"

#include <stdexcept>
#include <utility>

namespace {

// Searched from front to back by vulkanResultName, so the order of the rows carries no meaning and
// a new code can go anywhere.
constexpr std::pair<VkResult, const char*> kResultNames[] = {
    {VK_SUCCESS, "VK_SUCCESS"},
    {VK_NOT_READY, "VK_NOT_READY"},
    {VK_TIMEOUT, "VK_TIMEOUT"},
    {VK_EVENT_SET, "VK_EVENT_SET"},
    {VK_EVENT_RESET, "VK_EVENT_RESET"},
    {VK_INCOMPLETE, "VK_INCOMPLETE"},
    {VK_SUBOPTIMAL_KHR, "VK_SUBOPTIMAL_KHR"},
    {VK_ERROR_OUT_OF_HOST_MEMORY, "VK_ERROR_OUT_OF_HOST_MEMORY"},
    {VK_ERROR_OUT_OF_DEVICE_MEMORY, "VK_ERROR_OUT_OF_DEVICE_MEMORY"},
    {VK_ERROR_INITIALIZATION_FAILED, "VK_ERROR_INITIALIZATION_FAILED"},
    {VK_ERROR_DEVICE_LOST, "VK_ERROR_DEVICE_LOST"},
    {VK_ERROR_MEMORY_MAP_FAILED, "VK_ERROR_MEMORY_MAP_FAILED"},
    {VK_ERROR_LAYER_NOT_PRESENT, "VK_ERROR_LAYER_NOT_PRESENT"},
    {VK_ERROR_EXTENSION_NOT_PRESENT, "VK_ERROR_EXTENSION_NOT_PRESENT"},
    {VK_ERROR_FEATURE_NOT_PRESENT, "VK_ERROR_FEATURE_NOT_PRESENT"},
    {VK_ERROR_INCOMPATIBLE_DRIVER, "VK_ERROR_INCOMPATIBLE_DRIVER"},
    {VK_ERROR_TOO_MANY_OBJECTS, "VK_ERROR_TOO_MANY_OBJECTS"},
    {VK_ERROR_FORMAT_NOT_SUPPORTED, "VK_ERROR_FORMAT_NOT_SUPPORTED"},
    {VK_ERROR_FRAGMENTED_POOL, "VK_ERROR_FRAGMENTED_POOL"},
    {VK_ERROR_UNKNOWN, "VK_ERROR_UNKNOWN"},
    {VK_ERROR_OUT_OF_POOL_MEMORY, "VK_ERROR_OUT_OF_POOL_MEMORY"},
    {VK_ERROR_INVALID_EXTERNAL_HANDLE, "VK_ERROR_INVALID_EXTERNAL_HANDLE"},
    {VK_ERROR_FRAGMENTATION, "VK_ERROR_FRAGMENTATION"},
    {VK_ERROR_SURFACE_LOST_KHR, "VK_ERROR_SURFACE_LOST_KHR"},
    {VK_ERROR_NATIVE_WINDOW_IN_USE_KHR, "VK_ERROR_NATIVE_WINDOW_IN_USE_KHR"},
    {VK_ERROR_OUT_OF_DATE_KHR, "VK_ERROR_OUT_OF_DATE_KHR"},
    {VK_ERROR_INCOMPATIBLE_DISPLAY_KHR, "VK_ERROR_INCOMPATIBLE_DISPLAY_KHR"},
    {VK_ERROR_VALIDATION_FAILED_EXT, "VK_ERROR_VALIDATION_FAILED_EXT"},
};

} // namespace

std::string vulkanResultName(VkResult result)
{
    for (const auto& [code, name] : kResultNames) {
        if (code == result) {
            return name;
        }
    }
    // A code outside the table still gives a usable text: the value 7 would become "VkResult 7".
    return "VkResult " + std::to_string(static_cast<int>(result));
}

void checkVulkan(VkResult result, const char* call, const char* failure)
{
    // Positive results (VK_INCOMPLETE, VK_SUBOPTIMAL_KHR, ...) report success with a remark.
    if (result >= VK_SUCCESS) {
        // VK_TIMEOUT and VK_NOT_READY are positive too and pass here, so a caller that can't go on
        // after them has to test for them itself.
        return;
    }
    // Without a failure text the call and the result are the whole message; with one they become
    // the part in brackets.
    const std::string named = std::string(call) + (failure == nullptr ? " failed: " : ": ") + vulkanResultName(result);
    throw std::runtime_error(failure == nullptr ? named : std::string(failure) + " (" + named + ")");
}

void checkEntryPoint(const void* function, const char* name)
{
    if (function == nullptr) {
        throw std::runtime_error(std::string("the Vulkan loader has no entry point ") + name + "!");
    }
}
