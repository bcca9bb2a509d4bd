#pragma once

#include "render/VulkanHandle.h"

#include <cstdint>
#include <exception>
#include <vector>

class Renderer;

// A drawn frame in memory: 8-bit RGBA rows from the top, alpha opaque.
struct FrameImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

// Reads a frame back for File > Export Image: asked for, the next frame copies its swapchain image
// to host memory after its drawing and before it is presented, so the copy is what the screen shows.
class FrameCapture {
public:
    explicit FrameCapture(Renderer* renderer);

    // The next frame keeps a copy of its image; an earlier copy is dropped.
    void request();

    // Drops a request that no frame has answered.
    void cancel();

    // Called by the frame after its drawing is submitted and before it is presented.
    void copyIfRequested(uint32_t imageIndex);

    // Whether the requested frame has been drawn (and copied, or failed to be).
    bool ready() const;
    // The copy, leaving none behind; throws what kept the frame from being copied.
    FrameImage take();

    // Swapchain pixels (rows packed) as RGBA; throws for a format that is not 8-bit RGBA or BGRA.
    static std::vector<uint8_t> toRgba(VkFormat format, const std::vector<uint8_t>& pixels);

    Renderer* renderer;

private:
    FrameImage readImage(uint32_t imageIndex) const;
    void recordCopy(VkCommandBuffer commandBuffer, VkImage image, VkBuffer target) const;

    bool requested = false;
    bool copied = false;
    FrameImage image;
    // Kept for take(): the frame itself must go on to be presented.
    std::exception_ptr failure;
};
