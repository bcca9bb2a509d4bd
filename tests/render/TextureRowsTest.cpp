#include "render/VulkanTexture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Linear images may pad their rows and start past the allocation's beginning; each row must land
// at offset + y * rowPitch and nothing may be written past the last row's pixels.
TEST(TextureRows, RowsLandAtTheirPitchWithinTheAllocation)
{
    struct Case {
        uint32_t width;
        VkDeviceSize offset;
        VkDeviceSize rowPitch;
    };
    const uint32_t height = 5;
    const Case cases[] = {{16, 0, 64}, {17, 0, 128}, {17, 256, 128}, {16, 64, 64}};
    for (const Case& c : cases) {
        std::vector<unsigned char> pixels(c.width * height * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<unsigned char>(1 + i % 250);
        }
        VkSubresourceLayout layout{};
        layout.offset = c.offset;
        layout.rowPitch = c.rowPitch;
        layout.size = c.rowPitch * height;
        // The mapping is exactly the allocation: offset plus the image's size.
        std::vector<unsigned char> mapped(c.offset + layout.size, 0);
        VulkanTexture::copyPixelRows(pixels.data(), c.width, height, layout, mapped.data());

        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < c.width * 4; ++x) {
                ASSERT_EQ(mapped[c.offset + y * c.rowPitch + x], pixels[y * c.width * 4 + x])
                    << "width " << c.width << " row " << y;
            }
            for (VkDeviceSize x = c.width * 4; x < c.rowPitch; ++x) {
                ASSERT_EQ(mapped[c.offset + y * c.rowPitch + x], 0) << "padding written, width " << c.width;
            }
        }
        for (VkDeviceSize i = 0; i < c.offset; ++i) {
            ASSERT_EQ(mapped[i], 0) << "written before the image's offset";
        }
    }
}

} // namespace
