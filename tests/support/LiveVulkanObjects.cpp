/*
 * Gathers the holders' live counts into a map from a readable name to a number, so that two
 * snapshots show which kind of object grew.
 */
#include "tests/support/LiveVulkanObjects.h"

#include "render/VulkanHandle.h"

// Each handle type has its own counter, so a type newly kept in holders needs an entry here to be
// seen. Kinds with no live object are listed too, so the keys are the same in each snapshot.
std::map<std::string, std::ptrdiff_t> liveVulkanObjects()
{
    return {
        {"buffer", VulkanHandle<VkBuffer>::live()},
        {"device memory", VulkanHandle<VkDeviceMemory>::live()},
        {"image", VulkanHandle<VkImage>::live()},
        {"image view", VulkanHandle<VkImageView>::live()},
        {"sampler", VulkanHandle<VkSampler>::live()},
        {"render pass", VulkanHandle<VkRenderPass>::live()},
        {"pipeline layout", VulkanHandle<VkPipelineLayout>::live()},
        {"pipeline", VulkanHandle<VkPipeline>::live()},
        {"shader module", VulkanHandle<VkShaderModule>::live()},
        {"descriptor set layout", VulkanHandle<VkDescriptorSetLayout>::live()},
        {"descriptor pool", VulkanHandle<VkDescriptorPool>::live()},
        {"framebuffer", VulkanHandle<VkFramebuffer>::live()},
        {"command pool", VulkanHandle<VkCommandPool>::live()},
        {"semaphore", VulkanHandle<VkSemaphore>::live()},
        {"fence", VulkanHandle<VkFence>::live()},
        {"swapchain", VulkanHandle<VkSwapchainKHR>::live()},
        {"surface", VulkanHandle<VkSurfaceKHR>::live()},
        {"device", VulkanHandle<VkDevice>::live()},
        {"instance", VulkanHandle<VkInstance>::live()},
    };
}
