/*
 * Checks how Vulkan results and missing entry points become exceptions. thrown() turns the outcome
 * of checkVulkan into a string, so that one table can hold successes and failures alike, and
 * checkEntryPoint is tested on its own.
 */
#include "render/VulkanCheck.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The text thrown for a result, or "" when the call counts as successful.
std::string thrown(VkResult result, const char* call, const char* failure)
{
    // Only runtime_error is caught; an exception of another type escapes and fails the test.
    try {
        checkVulkan(result, call, failure);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(VulkanCheck, FailuresNameTheCallAndTheResultAfterAnyTextOfTheirOwn)
{
    struct Case {
        VkResult result;
        const char* call;
        const char* failure;
        std::string expected;
    };
    // Without a failure text the message is the call, "failed:" and the result. With one, the text
    // leads and the call and result follow in brackets. A code without a known name, such as
    // -12345, is printed as a number.
    const Case cases[] = {
        {VK_SUCCESS, "vkQueueSubmit", nullptr, ""},
        // Positive results are successes with a remark: a short enumeration, a suboptimal swapchain.
        {VK_INCOMPLETE, "vkEnumeratePhysicalDevices", nullptr, ""},
        {VK_SUBOPTIMAL_KHR, "vkQueuePresentKHR", nullptr, ""},
        {VK_ERROR_DEVICE_LOST, "vkQueueSubmit", nullptr, "vkQueueSubmit failed: VK_ERROR_DEVICE_LOST"},
        {VK_ERROR_MEMORY_MAP_FAILED, "vkMapMemory", nullptr, "vkMapMemory failed: VK_ERROR_MEMORY_MAP_FAILED"},
        {VK_ERROR_OUT_OF_HOST_MEMORY, "vkCreateRenderPass", "failed to create render pass!",
         "failed to create render pass! (vkCreateRenderPass: VK_ERROR_OUT_OF_HOST_MEMORY)"},
        {static_cast<VkResult>(-12345), "vkDeviceWaitIdle", nullptr, "vkDeviceWaitIdle failed: VkResult -12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrown(c.result, c.call, c.failure), c.expected) << c.call;
    }
}

TEST(VulkanCheck, MissingEntryPointIsNamed)
{
    // Any non-null address will do; thrown is just a function at hand and is not called.
    EXPECT_NO_THROW(checkEntryPoint(reinterpret_cast<const void*>(&thrown), "vkCreateDevice"));
    try {
        checkEntryPoint(nullptr, "vkCreateXlibSurfaceKHR");
        ADD_FAILURE() << "no error for a null entry point";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the Vulkan loader has no entry point vkCreateXlibSurfaceKHR!");
    }
}

} // namespace
