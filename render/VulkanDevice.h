#pragma once

#include "render/VulkanHandle.h"

#include <functional>
#include <vector>

class Renderer;

// The queue families a device draws and presents with; -1 while not found.
struct QueueFamilyPair {
    int graphicsFamily = -1;
    int presentFamily = -1;

    bool bothFound() const { return graphicsFamily >= 0 && presentFamily >= 0; }
};

// What decides whether a card can run the renderer, and how well.
struct DeviceTraits {
    bool geometryShader = false;
    bool queueFamiliesComplete = false;
    bool extensionsSupported = false;
    bool swapchainAdequate = false;
    VkPhysicalDeviceType type = VK_PHYSICAL_DEVICE_TYPE_OTHER;
    uint32_t maxImageDimension2D = 0;
};

// The chosen card, the logical device with its queues, and the card's queries.
class VulkanDevice {
public:
    explicit VulkanDevice(Renderer* renderer);

    void selectPhysicalDevice();
    void createDevice();

    QueueFamilyPair findQueueFamilyPair(VkPhysicalDevice candidate) const;
    int rateDevice(VkPhysicalDevice candidate) const;
    bool hasDeviceExtensions(VkPhysicalDevice candidate) const;
    uint32_t findMemoryType(uint32_t typeFilter, VkMemoryPropertyFlags properties) const;
    // Allocates memory of the right type for the given requirements; failureText is the error's text.
    void allocateMemory(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags properties,
                        VulkanHandle<VkDeviceMemory>& memory, const char* failureText) const;

    // The decisions themselves, on plain data.
    static QueueFamilyPair walkQueueFamilies(const std::vector<VkQueueFamilyProperties>& families,
                                             const std::function<bool(uint32_t)>& presents);
    static int scoreDevice(const DeviceTraits& traits);
    // Index of the best-scoring device; among equal scores the one enumerated last. Throws when none scores.
    static std::size_t chooseDevice(const std::vector<int>& scores);
    static uint32_t findMemoryTypeIn(const VkPhysicalDeviceMemoryProperties& memory, uint32_t typeFilter,
                                     VkMemoryPropertyFlags properties);

    Renderer* renderer;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VulkanHandle<VkDevice> device;
    VkQueue graphicsQueue = VK_NULL_HANDLE;
    VkQueue presentQueue = VK_NULL_HANDLE;
    std::vector<const char*> deviceExtensions;
};
