/*
 * Tests the route from an invalid Vulkan call to the log in four steps: the loader opens, the
 * layer is listed, an instance accepts a format query, and the identifier of the resulting message
 * stands in the log. Each step builds on the ones before it, so the first one to fail names the
 * cause. The log's environment has to be applied to the process first, because the instance made
 * here requests no layer itself.
 */
#include "tests/support/ValidationProbe.h"

#include "render/VulkanLoader.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* kLayer = "VK_LAYER_KHRONOS_validation";
// What the layer reports for a format value outside the enumeration; the query itself is skipped.
constexpr VkFormat kInvalidFormat = static_cast<VkFormat>(0x7ffffff0);
constexpr const char* kExpectedMessage = "VUID-vkGetPhysicalDeviceFormatProperties-format-parameter";

bool layerListed()
{
    // This query belongs to no instance, so it is looked up with a null one, before any instance
    // exists.
    auto enumerateLayers = reinterpret_cast<PFN_vkEnumerateInstanceLayerProperties>(
        vkGetInstanceProcAddr(VK_NULL_HANDLE, "vkEnumerateInstanceLayerProperties"));
    uint32_t count = 0;
    // The first call, without an array, only fetches the count that sizes the vector for the
    // second.
    if (enumerateLayers == nullptr || enumerateLayers(&count, nullptr) != VK_SUCCESS) {
        return false;
    }
    std::vector<VkLayerProperties> layers(count);
    enumerateLayers(&count, layers.data());
    for (const VkLayerProperties& layer : layers) {
        if (std::strcmp(layer.layerName, kLayer) == 0) {
            return true;
        }
    }
    return false;
}

// Makes the layer report one message: an instance (the layer comes from VK_INSTANCE_LAYERS, as in
// the program) and a format query with a value outside the enumeration.
bool provokeMessage()
{
    VkApplicationInfo application{};
    application.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    application.apiVersion = VK_API_VERSION_1_0;
    VkInstanceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    createInfo.pApplicationInfo = &application;
    VkInstance instance = VK_NULL_HANDLE;
    if (vkCreateInstance(&createInfo, nullptr, &instance) != VK_SUCCESS) {
        return false;
    }
    const auto load = [instance](const char* name) { return vkGetInstanceProcAddr(instance, name); };
    auto destroyInstance = reinterpret_cast<PFN_vkDestroyInstance>(load("vkDestroyInstance"));
    auto enumerateDevices = reinterpret_cast<PFN_vkEnumeratePhysicalDevices>(load("vkEnumeratePhysicalDevices"));
    auto formatProperties =
        reinterpret_cast<PFN_vkGetPhysicalDeviceFormatProperties>(load("vkGetPhysicalDeviceFormatProperties"));
    // One device is enough. With two present, the call fills in one and returns VK_INCOMPLETE,
    // which is accepted below; with none, count comes back as 0 and no query is made.
    uint32_t count = 1;
    VkPhysicalDevice device = VK_NULL_HANDLE;
    const VkResult enumerated = enumerateDevices(instance, &count, &device);
    const bool queried = (enumerated == VK_SUCCESS || enumerated == VK_INCOMPLETE) && count > 0;
    if (queried) {
        VkFormatProperties properties{};
        formatProperties(device, kInvalidFormat, &properties);
    }
    // Reached with or without a device, so the instance does not outlive the probe.
    destroyInstance(instance, nullptr);
    return queried;
}

} // namespace

std::string ValidationProbe::check(const ValidationLog& log)
{
    if (!VulkanLoader::open()) {
        return "the Vulkan loader library cannot be opened";
    }
    if (!layerListed()) {
        return std::string("the validation layer ") + kLayer + " is not installed";
    }
    if (!provokeMessage()) {
        return "no Vulkan instance with a device could be made to test the validation layer";
    }
    if (log.contents().find(kExpectedMessage) == std::string::npos) {
        return "the validation layer wrote nothing to " + log.logPath +
               " for a deliberately invalid call: its messages would go unseen";
    }
    return "";
}
