#pragma once

#include "render/VulkanLoader.h"

// The drawing panel as the renderer sees it: the window it presents into.
class RenderPanel {
public:
    virtual ~RenderPanel() = default;

    // Creates the presentation surface of the panel's native window into the swapchain stage.
    virtual void createSurface() = 0;

    // The panel's drawable size in device pixels (logical size times the content scale).
    virtual VkExtent2D drawableExtent() const = 0;

    // Whether the view turns by itself (the main window's "Rotate" button).
    virtual bool rotateEnabled() const = 0;
};
