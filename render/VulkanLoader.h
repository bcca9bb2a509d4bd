/*
 * Declares the Vulkan functions as global pointers with the names of the real functions, so
 * calling code reads like ordinary Vulkan code. Two macro lists name the functions, and each use
 * of a list passes a macro that turns a name into a declaration, a definition or a lookup.
 * VulkanLoader::open must come first, then vkCreateInstance, then loadInstanceFunctions; a pointer
 * called before its step is null. VK_NO_PROTOTYPES has to be defined before vulkan.h is read,
 * since the header's own prototypes would clash with these variables.
 */
#pragma once

// The Vulkan loader is opened at run time, so that a machine without it gets a message instead
// of a dynamic-linker failure. Every entry point the renderer calls is a pointer filled here.
#ifndef VK_NO_PROTOTYPES
#define VK_NO_PROTOTYPES
#endif
#include <vulkan/vulkan.h>

// Functions that can be looked up without an instance, and so the only listed ones callable before
// vkCreateInstance has succeeded. X is the name of a macro taking one argument, applied to each
// entry in turn.
#define KW_VULKAN_GLOBAL_FUNCTIONS(X) \
    X(vkCreateInstance)                \
    X(vkEnumerateInstanceExtensionProperties)

// Functions looked up through the instance, device-level ones included, so one set of pointers
// serves any device made from that instance. A new Vulkan call needs just one more entry here to
// be declared, defined and loaded. Each entry is mandatory: a lookup that gives null makes loading
// throw, so a function that may be absent does not belong in the list. The KHR surface functions
// rely on the surface extension being enabled when the instance is created. Every line but the
// last must end in a backslash.
#define KW_VULKAN_INSTANCE_FUNCTIONS(X)          \
    X(vkDestroyInstance)                         \
    X(vkEnumeratePhysicalDevices)                \
    X(vkGetPhysicalDeviceProperties)             \
    X(vkGetPhysicalDeviceFeatures)               \
    X(vkGetPhysicalDeviceQueueFamilyProperties)  \
    X(vkGetPhysicalDeviceMemoryProperties)       \
    X(vkGetPhysicalDeviceFormatProperties)       \
    X(vkGetPhysicalDeviceSurfaceSupportKHR)      \
    X(vkGetPhysicalDeviceSurfaceCapabilitiesKHR) \
    X(vkGetPhysicalDeviceSurfaceFormatsKHR)      \
    X(vkGetPhysicalDeviceSurfacePresentModesKHR) \
    X(vkEnumerateDeviceExtensionProperties)      \
    X(vkDestroySurfaceKHR)                       \
    X(vkCreateDevice)                            \
    X(vkDestroyDevice)                           \
    X(vkGetDeviceQueue)                          \
    X(vkDeviceWaitIdle)                          \
    X(vkCreateSwapchainKHR)                      \
    X(vkDestroySwapchainKHR)                     \
    X(vkGetSwapchainImagesKHR)                   \
    X(vkAcquireNextImageKHR)                     \
    X(vkQueuePresentKHR)                         \
    X(vkQueueSubmit)                             \
    X(vkQueueWaitIdle)                           \
    X(vkCreateImage)                             \
    X(vkDestroyImage)                            \
    X(vkGetImageMemoryRequirements)              \
    X(vkGetImageSubresourceLayout)               \
    X(vkBindImageMemory)                         \
    X(vkCreateImageView)                         \
    X(vkDestroyImageView)                        \
    X(vkCreateBuffer)                            \
    X(vkDestroyBuffer)                           \
    X(vkGetBufferMemoryRequirements)             \
    X(vkBindBufferMemory)                        \
    X(vkAllocateMemory)                          \
    X(vkFreeMemory)                              \
    X(vkMapMemory)                               \
    X(vkUnmapMemory)                             \
    X(vkCreateSampler)                           \
    X(vkDestroySampler)                          \
    X(vkCreateRenderPass)                        \
    X(vkDestroyRenderPass)                       \
    X(vkCreateShaderModule)                      \
    X(vkDestroyShaderModule)                     \
    X(vkCreatePipelineLayout)                    \
    X(vkDestroyPipelineLayout)                   \
    X(vkCreateGraphicsPipelines)                 \
    X(vkDestroyPipeline)                         \
    X(vkCreateDescriptorSetLayout)               \
    X(vkDestroyDescriptorSetLayout)              \
    X(vkCreateDescriptorPool)                    \
    X(vkDestroyDescriptorPool)                   \
    X(vkAllocateDescriptorSets)                  \
    X(vkUpdateDescriptorSets)                    \
    X(vkCreateFramebuffer)                       \
    X(vkDestroyFramebuffer)                      \
    X(vkCreateCommandPool)                       \
    X(vkDestroyCommandPool)                      \
    X(vkAllocateCommandBuffers)                  \
    X(vkFreeCommandBuffers)                      \
    X(vkBeginCommandBuffer)                      \
    X(vkEndCommandBuffer)                        \
    X(vkCmdBeginRenderPass)                      \
    X(vkCmdEndRenderPass)                        \
    X(vkCmdBindPipeline)                         \
    X(vkCmdBindVertexBuffers)                    \
    X(vkCmdBindIndexBuffer)                      \
    X(vkCmdPushConstants)                        \
    X(vkCmdBindDescriptorSets)                   \
    X(vkCmdDraw)                                 \
    X(vkCmdDrawIndexed)                          \
    X(vkCmdPipelineBarrier)                      \
    X(vkCmdCopyBuffer)                           \
    X(vkCmdCopyImageToBuffer)                    \
    X(vkCmdCopyImage)                            \
    X(vkCreateSemaphore)                         \
    X(vkDestroySemaphore)                        \
    X(vkCreateFence)                             \
    X(vkDestroyFence)                            \
    X(vkWaitForFences)                           \
    X(vkResetFences)                             \
    X(vkResetCommandBuffer)

// For vkCreateDevice this yields "extern PFN_vkCreateDevice vkCreateDevice;". The matching
// definitions are generated from the same lists, so the two cannot drift apart.
#define KW_DECLARE_VULKAN_FUNCTION(name) extern PFN_##name name;
// Kept out of both lists because it comes from the library itself through dlsym, while the listed
// functions are obtained by calling it.
extern PFN_vkGetInstanceProcAddr vkGetInstanceProcAddr;
// The macro is undefined again after these two uses, so it does not leak into the files that
// include this header.
KW_VULKAN_GLOBAL_FUNCTIONS(KW_DECLARE_VULKAN_FUNCTION)
KW_VULKAN_INSTANCE_FUNCTIONS(KW_DECLARE_VULKAN_FUNCTION)
#undef KW_DECLARE_VULKAN_FUNCTION

class VulkanLoader {
public:
    // Name under which the system's loader library is opened.
    static constexpr const char* kLibraryName = "libvulkan.so.1";

    // Opens the loader library (kept open for the run) and fills the global entry points.
    // Returns false when the library cannot be opened; the pointers stay null then. Throws
    // std::runtime_error naming the first entry point the library does not give.
    static bool open();

    // Fills every other entry point through the instance; throws like open for a missing one.
    static void loadInstanceFunctions(VkInstance instance);
};
