#pragma once

#include "render/VulkanHandle.h"

#include <string>

class Renderer;

// Relative path of the image the surface is textured with (found as RunFiles finds run files).
inline const std::string texturePath{"Textures/diff.jpg"};

// The sampled texture image with its view and sampler.
class VulkanTexture {
public:
    static constexpr VkFormat kFormat = VK_FORMAT_R8G8B8A8_UNORM;

    explicit VulkanTexture(Renderer* renderer);

    void createTextureImage();
    void createTextureImageView();
    void createTextureSampler();
    void copyImage(VkImage source, VkImage destination, uint32_t width, uint32_t height) const;

    // Writes tightly packed RGBA rows into a mapped linear image laid out as given.
    static void copyPixelRows(const unsigned char* pixels, uint32_t width, uint32_t height,
                              const VkSubresourceLayout& layout, unsigned char* mapped);

    Renderer* renderer;
    VulkanHandle<VkImage> textureImage;
    VulkanHandle<VkDeviceMemory> textureImageMemory;
    VulkanHandle<VkImageView> textureImageView;
    VulkanHandle<VkSampler> textureSampler;
};
