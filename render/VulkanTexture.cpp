/*
 * Loads a picture from disk into a device-local image that shaders can sample, and makes its view
 * and sampler. The pixels are decoded to four bytes each, written into a host-visible linear
 * staging image and copied on the GPU into the final image, with layout changes around the copy.
 * The image must exist before its view; the sampler depends on neither. Image creation and layout
 * changes are left to the swapchain's helpers, so device, swapchain and commands must be ready
 * first.
 */
#include "render/VulkanTexture.h"

#include "render/Renderer.h"
#include "render/RunFiles.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanDevice.h"
#include "render/VulkanSwapchain.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Bytes per pixel after decoding; it has to agree with STBI_rgb_alpha below and with the texture's
// format.
constexpr int kChannels = 4;
constexpr const char* kLoadFailure = "failed to load texture image!";

// Owns the decoded pixels and releases them with stb's own function, also when a later step
// throws.
struct DecodedImage {
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};
    uint32_t width = 0;
    uint32_t height = 0;
};

DecodedImage loadImage(const std::string& relativePath)
{
    const std::string path = RunFiles::find(relativePath, kLoadFailure);
    DecodedImage image;
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        throw std::runtime_error(std::string(kLoadFailure) + " (cannot read " + path + ")");
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument forces four channels whatever the file holds, so a picture without alpha
    // gets opaque alpha. The file's own channel count lands in channels and is not used.
    image.pixels.reset(stbi_load_from_file(file.get(), &width, &height, &channels, STBI_rgb_alpha));
    if (!image.pixels) {
        throw std::runtime_error(std::string(kLoadFailure) + " (" + path + ": " + stbi_failure_reason() + ")");
    }
    image.width = static_cast<uint32_t>(width);
    image.height = static_cast<uint32_t>(height);
    return image;
}

} // namespace

VulkanTexture::VulkanTexture(Renderer* renderer) : renderer(renderer) {}

// Source rows are tightly packed, while destination rows lie rowPitch bytes apart, starting at the
// layout's offset. The mapped pointer must therefore point at the start of the image's memory.
void VulkanTexture::copyPixelRows(const unsigned char* pixels, uint32_t width, uint32_t height,
                                  const VkSubresourceLayout& layout, unsigned char* mapped)
{
    const std::size_t rowBytes = std::size_t{width} * kChannels;
    unsigned char* base = mapped + layout.offset;
    // Without padding the whole picture is one block, and a single copy does.
    if (layout.rowPitch == rowBytes) {
        std::memcpy(base, pixels, rowBytes * height);
        return;
    }
    for (uint32_t y = 0; y < height; ++y) {
        // For a width of 3 and a pitch of 256, a row has 12 bytes, and row 2 goes from source byte
        // 24 to byte 512 after the base; the padding is left unwritten.
        std::memcpy(base + y * layout.rowPitch, pixels + y * rowBytes, rowBytes);
    }
}

// The staging handles are locals released on return, so the GPU must have finished the copy by
// then.
void VulkanTexture::createTextureImage()
{
    const DecodedImage image = loadImage(texturePath);
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VulkanSwapchain& swapchain = *renderer->swapchain;

    // Declared image first so that the memory is freed before the image is destroyed.
    VulkanHandle<VkImage> stagingImage(device, &vkDestroyImage);
    VulkanHandle<VkDeviceMemory> stagingMemory(device, &vkFreeMemory);
    swapchain.createImage(image.width, image.height, kFormat, VK_IMAGE_TILING_LINEAR, VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                          VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, stagingImage,
                          stagingMemory);

    // Rows of a linear image may be padded and may start past the allocation's beginning, so the
    // whole allocation is mapped and each row goes to its own place.
    const VkImageSubresource subresource{VK_IMAGE_ASPECT_COLOR_BIT, 0, 0};
    // The driver chooses offset and pitch for a linear image, so they are asked for and not
    // computed from the width.
    VkSubresourceLayout layout;
    vkGetImageSubresourceLayout(device, stagingImage, &subresource, &layout);
    void* mapped = nullptr;
    checkVulkan(vkMapMemory(device, stagingMemory, 0, VK_WHOLE_SIZE, 0, &mapped), "vkMapMemory");
    copyPixelRows(image.pixels.get(), image.width, image.height, layout, static_cast<unsigned char*>(mapped));
    // Coherent memory needs no explicit flush before the GPU reads what was written.
    vkUnmapMemory(device, stagingMemory);

    textureImage.bind(device, &vkDestroyImage);
    textureImageMemory.bind(device, &vkFreeMemory);
    swapchain.createImage(image.width, image.height, kFormat, VK_IMAGE_TILING_OPTIMAL,
                          VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT,
                          VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, textureImage, textureImageMemory);

    // The staging image must leave the preinitialized layout, which preserves its pixels, before
    // it can be a copy source. The texture starts in the same layout because createImage gives it
    // to every image.
    swapchain.changeImageLayout(stagingImage, kFormat, VK_IMAGE_LAYOUT_PREINITIALIZED,
                                VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
    swapchain.changeImageLayout(textureImage, kFormat, VK_IMAGE_LAYOUT_PREINITIALIZED,
                                VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
    copyImage(stagingImage, textureImage, image.width, image.height);
    // This barrier makes the copied pixels visible to the fragment shader, and the layout is the
    // one for sampling.
    swapchain.changeImageLayout(textureImage, kFormat, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
}

// Both images must already be in the transfer layouts named in the copy command, with matching
// extents and compatible formats.
void VulkanTexture::copyImage(VkImage source, VkImage destination, uint32_t width, uint32_t height) const
{
    VulkanCommands& commands = *renderer->commands;
    VkCommandBuffer commandBuffer = commands.beginOneShotCommands();

    VkImageCopy region{};
    // Mip level 0, first layer 0 and one layer; the offsets stay zero, so the copy starts at the
    // corner of both images.
    region.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.extent = {width, height, 1};
    vkCmdCopyImage(commandBuffer, source, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, destination,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);

    commands.endOneShotCommands(commandBuffer);
}

void VulkanTexture::createTextureImageView()
{
    textureImageView.bind(renderer->device->device, &vkDestroyImageView);
    renderer->swapchain->createImageView(textureImage, kFormat, VK_IMAGE_ASPECT_COLOR_BIT, textureImageView);
}

void VulkanTexture::createTextureSampler()
{
    const VulkanDevice& device = *renderer->device;
    textureSampler.bind(device.device, &vkDestroySampler);

    VkSamplerCreateInfo samplerInfo{};
    samplerInfo.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    samplerInfo.magFilter = VK_FILTER_LINEAR;
    samplerInfo.minFilter = VK_FILTER_LINEAR;
    samplerInfo.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    samplerInfo.addressModeU = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    samplerInfo.addressModeV = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    samplerInfo.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    samplerInfo.mipLodBias = 0.0f;
    // No anisotropic filtering: every vertex carries the texture coordinate (0, 0), so there is
    // nothing to filter along, and on the software driver it cost a fifth of every frame.
    samplerInfo.anisotropyEnable = VK_FALSE;
    samplerInfo.maxAnisotropy = 1.0f;
    samplerInfo.compareEnable = VK_FALSE;
    samplerInfo.compareOp = VK_COMPARE_OP_ALWAYS;
    samplerInfo.minLod = 0.0f;
    // Both limits at 0 keep sampling on the single mip level that the image has, whatever the
    // mipmap mode.
    samplerInfo.maxLod = 0.0f;
    samplerInfo.borderColor = VK_BORDER_COLOR_INT_OPAQUE_BLACK;
    samplerInfo.unnormalizedCoordinates = VK_FALSE;
    checkVulkan(vkCreateSampler(device.device, &samplerInfo, nullptr, textureSampler.replace()),
                "vkCreateSampler", "failed to create texture sampler!");
}
