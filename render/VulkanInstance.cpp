/*
 * Creates the Vulkan instance and leaves its destruction, and that of the debug-report callback,
 * to member holders. createInstance has checkInstanceExtensions fill requiredExtensions, passes
 * that list to vkCreateInstance and then has the loader fetch the instance-level functions. The
 * global entry points used here are plain pointers, so VulkanLoader::open must have succeeded
 * before createInstance runs.
 */
#include "render/VulkanInstance.h"
#include "render/VulkanCheck.h"

#include <cstring>
#include <iostream>
#include <stdexcept>

namespace {

constexpr uint32_t kVersion100 = VK_MAKE_VERSION(1, 0, 0);

} // namespace

// The instance holder keeps the address of the vkDestroyInstance pointer, which may still be null
// here and is filled by loadInstanceFunctions. Members are destroyed in reverse order of
// declaration, so the callback goes before the instance it needs.
VulkanInstance::VulkanInstance(Renderer* renderer)
    : instance(&vkDestroyInstance), renderer(renderer), debugReportCallback(instance, &destroyDebugReportCallback)
{
}

void VulkanInstance::createInstance()
{
    VkApplicationInfo appInfo{};
    appInfo.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    appInfo.pApplicationName = "Vulkan Application";
    appInfo.applicationVersion = kVersion100;
    appInfo.pEngineName = "Engine Name";
    appInfo.engineVersion = kVersion100;
    appInfo.apiVersion = kVersion100;

    // This must run before createInfo is filled, because it sets requiredExtensions, whose size
    // and data pointer are taken below.
    if (!checkInstanceExtensions()) {
        throw std::runtime_error("GLFW instance extensions required, but not available!");
    }

    VkInstanceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    createInfo.pApplicationInfo = &appInfo;
    createInfo.enabledExtensionCount = static_cast<uint32_t>(requiredExtensions.size());
    createInfo.ppEnabledExtensionNames = requiredExtensions.data();

    checkVulkan(vkCreateInstance(&createInfo, nullptr, instance.replace()),
                "vkCreateInstance", "Failed to create instance!");
    VulkanLoader::loadInstanceFunctions(instance);
}

bool VulkanInstance::checkInstanceExtensions()
{
    requiredExtensions = requiredInstanceExtensions();

    uint32_t count = 0;
    checkVulkan(vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr),
                "vkEnumerateInstanceExtensionProperties");
    std::vector<VkExtensionProperties> available(count);
    checkVulkan(vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data()),
                "vkEnumerateInstanceExtensionProperties");
    // The second call writes back how many entries it filled. If 12 were announced and 11 written,
    // the unused last one is cut off.
    available.resize(count);

    std::cout << "Available instance extensions:" << std::endl;
    for (const VkExtensionProperties& extension : available) {
        std::cout << '\t' << extension.extensionName << std::endl;
    }
    std::cout << "Required GLFW instance extensions:" << std::endl;
    for (const char* name : requiredExtensions) {
        std::cout << '\t' << name << std::endl;
    }
    std::cout << "GLFW instance extensions supported:" << std::endl;
    for (const char* name : requiredExtensions) {
        bool found = false;
        for (const VkExtensionProperties& extension : available) {
            if (std::strcmp(extension.extensionName, name) == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
        std::cout << '\t' << name << std::endl;
    }
    return true;
}

std::vector<const char*> VulkanInstance::requiredInstanceExtensions()
{
    return {VK_KHR_SURFACE_EXTENSION_NAME, "VK_KHR_xlib_surface"};
}

void VulkanInstance::destroyDebugReportCallback(VkInstance instance, VkDebugReportCallbackEXT callback,
                                                const VkAllocationCallbacks* allocator)
{
    // This extension function is not in the loader's lists, so it is looked up by name on
    // destruction; a null result means there is nothing to call.
    auto destroy = reinterpret_cast<PFN_vkDestroyDebugReportCallbackEXT>(
        vkGetInstanceProcAddr(instance, "vkDestroyDebugReportCallbackEXT"));
    if (destroy != nullptr) {
        destroy(instance, callback, allocator);
    }
}
