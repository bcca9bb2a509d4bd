#pragma once

#include "render/VulkanDevice.h"
#include "render/VulkanHandle.h"

#include <vector>

class Renderer;

// What a surface offers a physical device.
struct SurfaceSupportInfo {
    VkSurfaceCapabilitiesKHR capabilities{};
    std::vector<VkSurfaceFormatKHR> formats;
    std::vector<VkPresentModeKHR> presentModes;
};

// How the swapchain images are shared between the drawing and presenting queue families.
struct SharingChoice {
    VkSharingMode mode = VK_SHARING_MODE_EXCLUSIVE;
    std::vector<uint32_t> queueFamilies;
};

// Access masks, pipeline stages and aspect of one image layout change.
struct LayoutTransition {
    VkAccessFlags srcAccess = 0;
    VkAccessFlags dstAccess = 0;
    VkPipelineStageFlags srcStage = 0;
    VkPipelineStageFlags dstStage = 0;
    VkImageAspectFlags aspect = 0;
};

// The surface, the swapchain with its image views, the depth buffer, and the image helpers.
class VulkanSwapchain {
public:
    explicit VulkanSwapchain(Renderer* renderer);

    void bindSwapChainToDevice();
    SurfaceSupportInfo querySurfaceSupport(VkPhysicalDevice candidate) const;
    VkExtent2D pickSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities) const;

    // Whether a swapchain made now would have an area: the panel's and the surface's extent.
    bool hasDrawableArea() const;
    void createSwapChain();
    void createImageViews();
    void createDepthBuffer();

    void createImage(uint32_t width, uint32_t height, VkFormat format, VkImageTiling tiling, VkImageUsageFlags usage,
                     VkMemoryPropertyFlags properties, VulkanHandle<VkImage>& image,
                     VulkanHandle<VkDeviceMemory>& memory) const;
    void createImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect,
                         VulkanHandle<VkImageView>& view) const;
    void changeImageLayout(VkImage image, VkFormat format, VkImageLayout oldLayout, VkImageLayout newLayout) const;
    // The barrier that moves a whole single-level image from one layout to another.
    static VkImageMemoryBarrier layoutBarrier(VkImage image, VkImageAspectFlags aspect, VkImageLayout oldLayout,
                                              VkImageLayout newLayout, VkAccessFlags srcAccess,
                                              VkAccessFlags dstAccess);
    VkFormat findSupportedFormat(const std::vector<VkFormat>& candidates) const;
    VkFormat findDepthFormat() const;

    // The decisions themselves, on plain data.
    static VkSurfaceFormatKHR pickSurfaceFormat(const std::vector<VkSurfaceFormatKHR>& formats);
    static VkPresentModeKHR pickPresentMode(const std::vector<VkPresentModeKHR>& presentModes);
    static VkExtent2D chooseSwapExtent(const VkSurfaceCapabilitiesKHR& capabilities, VkExtent2D panelExtent);
    static bool hasArea(VkExtent2D extent);
    static uint32_t chooseImageCount(const VkSurfaceCapabilitiesKHR& capabilities);
    static SharingChoice chooseSharing(const QueueFamilyPair& families);
    // Throws std::invalid_argument for a pair of layouts the renderer never changes between.
    static LayoutTransition transitionFor(VkImageLayout oldLayout, VkImageLayout newLayout, VkFormat format);

    Renderer* renderer;
    VulkanHandle<VkSurfaceKHR> surface;
    VulkanHandle<VkSwapchainKHR> swapChain;
    std::vector<VkImage> swapChainImages;
    VkFormat swapChainImageFormat = VK_FORMAT_UNDEFINED;
    VkExtent2D swapChainExtent{0, 0};
    VkImageUsageFlags swapChainImageUsage = 0;
    std::vector<VulkanHandle<VkImageView>> swapChainImageViews;
    VulkanHandle<VkImage> depthImage;
    VulkanHandle<VkDeviceMemory> depthImageMemory;
    VulkanHandle<VkImageView> depthImageView;
};
