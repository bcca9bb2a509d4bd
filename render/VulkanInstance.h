#pragma once

#include "render/VulkanHandle.h"

#include <vector>

class Renderer;

// The Vulkan instance with the extensions needed to present into a window.
class VulkanInstance {
public:
    explicit VulkanInstance(Renderer* renderer);

    // Creates the instance; throws when an extension is missing or creation fails.
    void createInstance();

    // Fills requiredExtensions, prints the loader's extensions and tells whether all required are there.
    bool checkInstanceExtensions();

    static std::vector<const char*> requiredInstanceExtensions();

    // Destroys a debug-report callback if the instance offers the function to do it.
    static void destroyDebugReportCallback(VkInstance instance, VkDebugReportCallbackEXT callback,
                                           const VkAllocationCallbacks* allocator);

    VulkanHandle<VkInstance> instance;
    std::vector<const char*> requiredExtensions;
    Renderer* renderer;
    VulkanHandle<VkDebugReportCallbackEXT> debugReportCallback;
};
