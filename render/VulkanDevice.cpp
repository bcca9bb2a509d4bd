/*
 * Chooses the GPU, creates the logical device with its queues and allocates device memory.
 * selectPhysicalDevice rates each candidate and keeps the best; createDevice then builds on that
 * choice, and findMemoryType reads the memory types of the same GPU. The surface has to exist
 * first, since both the rating and the queue search ask what a GPU can present to it. The
 * decisions sit in functions that take plain data (walkQueueFamilies, scoreDevice, chooseDevice,
 * findMemoryTypeIn), apart from the Vulkan queries that feed them.
 */
#include "render/VulkanDevice.h"

#include "render/Renderer.h"
#include "render/VulkanCheck.h"
#include "render/VulkanInstance.h"
#include "render/VulkanSwapchain.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Added to the largest 2D image size in scoreDevice, so it is weighed in the same unit as that
// limit.
constexpr int kDiscreteBonus = 1000;

} // namespace

// deviceExtensions serves twice: hasDeviceExtensions demands these names of a candidate and
// createDevice enables them.
VulkanDevice::VulkanDevice(Renderer* renderer)
    : renderer(renderer), device(&vkDestroyDevice), deviceExtensions{VK_KHR_SWAPCHAIN_EXTENSION_NAME}
{
}

// Later families overwrite earlier finds until both roles are filled. If family 0 only draws and
// family 1 draws and presents, graphics moves from 0 to 1 and the pair is 1 and 1. If family 0
// only draws and family 1 only presents, the pair is 0 and 1.
QueueFamilyPair VulkanDevice::walkQueueFamilies(const std::vector<VkQueueFamilyProperties>& families,
                                                const std::function<bool(uint32_t)>& presents)
{
    QueueFamilyPair pair;
    for (uint32_t i = 0; i < families.size(); ++i) {
        const bool hasQueues = families[i].queueCount > 0;
        if (hasQueues && (families[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) != 0) {
            pair.graphicsFamily = static_cast<int>(i);
        }
        if (presents(i) && hasQueues) {
            pair.presentFamily = static_cast<int>(i);
        }
        if (pair.bothFound()) {
            break;
        }
    }
    return pair;
}

QueueFamilyPair VulkanDevice::findQueueFamilyPair(VkPhysicalDevice candidate) const
{
    uint32_t count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &count, nullptr);
    std::vector<VkQueueFamilyProperties> families(count);
    vkGetPhysicalDeviceQueueFamilyProperties(candidate, &count, families.data());

    const VkSurfaceKHR surface = renderer->swapchain->surface;
    return walkQueueFamilies(families, [candidate, surface](uint32_t family) {
        VkBool32 supported = VK_FALSE;
        vkGetPhysicalDeviceSurfaceSupportKHR(candidate, family, surface, &supported);
        return supported == VK_TRUE;
    });
}

bool VulkanDevice::hasDeviceExtensions(VkPhysicalDevice candidate) const
{
    uint32_t count = 0;
    checkVulkan(vkEnumerateDeviceExtensionProperties(candidate, nullptr, &count, nullptr),
                "vkEnumerateDeviceExtensionProperties");
    std::vector<VkExtensionProperties> available(count);
    checkVulkan(vkEnumerateDeviceExtensionProperties(candidate, nullptr, &count, available.data()),
                "vkEnumerateDeviceExtensionProperties");

    // Starts with all required names and strikes out those on offer; whatever is left is not
    // supported.
    std::set<std::string> missing(deviceExtensions.begin(), deviceExtensions.end());
    for (const VkExtensionProperties& extension : available) {
        missing.erase(extension.extensionName);
    }
    return missing.empty();
}

// Zero marks a device that can't be used at all. Otherwise a discrete GPU with a limit of 16384
// scores 17384, and an integrated one with the same limit scores 16384.
int VulkanDevice::scoreDevice(const DeviceTraits& traits)
{
    const bool suitable = traits.geometryShader && traits.queueFamiliesComplete && traits.extensionsSupported &&
                          traits.swapchainAdequate;
    if (!suitable) {
        return 0;
    }
    const int bonus = traits.type == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU ? kDiscreteBonus : 0;
    return bonus + static_cast<int>(traits.maxImageDimension2D);
}

int VulkanDevice::rateDevice(VkPhysicalDevice candidate) const
{
    VkPhysicalDeviceProperties properties;
    vkGetPhysicalDeviceProperties(candidate, &properties);
    VkPhysicalDeviceFeatures features;
    vkGetPhysicalDeviceFeatures(candidate, &features);

    DeviceTraits traits;
    traits.geometryShader = features.geometryShader == VK_TRUE;
    traits.queueFamiliesComplete = findQueueFamilyPair(candidate).bothFound();
    traits.extensionsSupported = hasDeviceExtensions(candidate);
    // Without the extensions scoreDevice returns 0 anyway, so the surface is not queried.
    if (traits.extensionsSupported) {
        const SurfaceSupportInfo support = renderer->swapchain->querySurfaceSupport(candidate);
        traits.swapchainAdequate = !support.formats.empty() && !support.presentModes.empty();
    }
    traits.type = properties.deviceType;
    traits.maxImageDimension2D = properties.limits.maxImageDimension2D;
    return scoreDevice(traits);
}

// Returns the index of the highest score, and of the last one among equals: scores of 16384, 17384
// and 17384 give index 2. An empty list or a best score of 0 throws.
std::size_t VulkanDevice::chooseDevice(const std::vector<int>& scores)
{
    // A multimap keeps equal keys in insertion order, so the last one enumerated ends up last.
    std::multimap<int, std::size_t> ranked;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        ranked.emplace(scores[i], i);
    }
    if (ranked.empty() || ranked.rbegin()->first <= 0) {
        throw std::runtime_error("Failed to find a suitable GPU!");
    }
    return ranked.rbegin()->second;
}

void VulkanDevice::selectPhysicalDevice()
{
    uint32_t count = 0;
    checkVulkan(vkEnumeratePhysicalDevices(renderer->instance->instance, &count, nullptr),
                "vkEnumeratePhysicalDevices");
    if (count == 0) {
        throw std::runtime_error("Failed to find GPUs with Vulkan support!");
    }
    std::vector<VkPhysicalDevice> candidates(count);
    checkVulkan(vkEnumeratePhysicalDevices(renderer->instance->instance, &count, candidates.data()),
                "vkEnumeratePhysicalDevices");

    // Scores are pushed in the order of the candidates, so the index chooseDevice returns fits
    // both lists.
    std::vector<int> scores;
    for (VkPhysicalDevice candidate : candidates) {
        scores.push_back(rateDevice(candidate));
    }
    physicalDevice = candidates[chooseDevice(scores)];
}

// Relies on selectPhysicalDevice having accepted a GPU with both queue families, since the family
// numbers are converted to unsigned without another test.
void VulkanDevice::createDevice()
{
    const QueueFamilyPair families = findQueueFamilyPair(physicalDevice);
    // The set merges equal families, as Vulkan wants each family named only once in the queue
    // list. With the pair 0 and 0 one queue is created, and graphicsQueue and presentQueue are
    // then the same queue.
    const std::set<int> uniqueFamilies{families.graphicsFamily, families.presentFamily};

    // The queue infos keep a pointer to this value, so it has to live until vkCreateDevice has
    // returned.
    const float priority = 1.0f;
    std::vector<VkDeviceQueueCreateInfo> queueInfos;
    for (int family : uniqueFamilies) {
        VkDeviceQueueCreateInfo queueInfo{};
        queueInfo.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        queueInfo.queueFamilyIndex = static_cast<uint32_t>(family);
        queueInfo.queueCount = 1;
        queueInfo.pQueuePriorities = &priority;
        queueInfos.push_back(queueInfo);
    }

    // Line polygon mode for the control net needs fillModeNonSolid; nothing else is asked for.
    VkPhysicalDeviceFeatures features{};
    features.fillModeNonSolid = VK_TRUE;

    VkDeviceCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    createInfo.queueCreateInfoCount = static_cast<uint32_t>(queueInfos.size());
    createInfo.pQueueCreateInfos = queueInfos.data();
    createInfo.enabledExtensionCount = static_cast<uint32_t>(deviceExtensions.size());
    createInfo.ppEnabledExtensionNames = deviceExtensions.data();
    createInfo.pEnabledFeatures = &features;

    checkVulkan(vkCreateDevice(physicalDevice, &createInfo, nullptr, device.replace()),
                "vkCreateDevice", "Failed to create logical device!");
    vkGetDeviceQueue(device, static_cast<uint32_t>(families.graphicsFamily), 0, &graphicsQueue);
    vkGetDeviceQueue(device, static_cast<uint32_t>(families.presentFamily), 0, &presentQueue);
}

// Bit i of typeFilter says whether type i is allowed, and the type must have all the requested
// properties; extra ones do no harm. With filter 0b110, type 0 is passed over, and type 2 is
// returned if type 1 lacks a requested flag.
uint32_t VulkanDevice::findMemoryTypeIn(const VkPhysicalDeviceMemoryProperties& memory, uint32_t typeFilter,
                                        VkMemoryPropertyFlags properties)
{
    for (uint32_t i = 0; i < memory.memoryTypeCount; ++i) {
        if ((typeFilter & (1u << i)) != 0 && (memory.memoryTypes[i].propertyFlags & properties) == properties) {
            return i;
        }
    }
    throw std::runtime_error("failed to find suitable memory type!");
}

uint32_t VulkanDevice::findMemoryType(uint32_t typeFilter, VkMemoryPropertyFlags properties) const
{
    VkPhysicalDeviceMemoryProperties memory;
    vkGetPhysicalDeviceMemoryProperties(physicalDevice, &memory);
    return findMemoryTypeIn(memory, typeFilter, properties);
}

// Takes the size from the requirements, which may be larger than the resource asked for. The
// memory belongs to the handle passed in; binding it to a buffer or image is left to the caller.
void VulkanDevice::allocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags properties,
                                  VulkanHandle<VkDeviceMemory>& memory, const char* failureText) const
{
    VkMemoryAllocateInfo allocInfo{};
    allocInfo.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    allocInfo.allocationSize = requirements.size;
    // Throws when no type fits, before the handle is touched.
    allocInfo.memoryTypeIndex = findMemoryType(requirements.memoryTypeBits, properties);
    checkVulkan(vkAllocateMemory(device, &allocInfo, nullptr, memory.replace()), "vkAllocateMemory", failureText);
}
