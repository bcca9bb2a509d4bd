#pragma once

#include <cstdint>
#include <vector>

#include "model/OverlayLines.h"
#include "render/SurfaceMode.h"
#include "render/ViewOverlay.h"

class DesignGeneration;
struct ExportFormat;
class FrameCapture;
class RenderPanel;
class VulkanBuffers;
class VulkanCommands;
class VulkanDevice;
class VulkanInstance;
class VulkanPipeline;
class VulkanSwapchain;
class VulkanTexture;
class WxCustomApp;

// Composition root of the renderer: owns the stage objects for the whole run and runs the
// initialisation and swapchain-rebuild sequences over them. Stages reach each other through it.
class Renderer {
public:
    // Where File, Save writes the surface: "Teapot.dae" in the working directory.
    static constexpr const char* kExportPath = "./Teapot.dae";

    explicit Renderer(std::vector<const char*> layers);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The whole initialisation, surface made from the panel's window, up to the mesh: the panel
    // hands over the first generation next (createGeometry). Throws on the first failure.
    void initRenderer(RenderPanel& drawingPanel);

    // Rebuilds the swapchain and everything sized by it or made from its images; when the panel
    // has no area, marks the swapchain stale instead and leaves it as it is.
    void rebuildSwapchain();

    // Waits for the frames in flight, then takes the generation's mesh (createGeometry).
    void rebuildGeometry(const DesignGeneration& generation);
    // Puts the shading vertices of the generation last taken on the device when the surface mode
    // colours by them and they are not there yet; call before a frame is recorded.
    void prepareShading(const DesignGeneration& generation);

    // The generation's mesh lists, and the vertex and index buffers made from them.
    void createGeometry(const DesignGeneration& generation);

    // Writes the surface of the record as it is now to kExportPath as COLLADA; throws
    // std::runtime_error with the reason when the file could not be written (or the surface is not
    // finite), leaving the previous file as it was.
    void exportCollada();

    // The stages live as long as the process: Vulkan objects are never torn down at exit.
    VulkanDevice* device;
    VulkanSwapchain* swapchain;
    VulkanPipeline* surfacePipeline;
    VulkanPipeline* controlNetPipeline;
    // The surface in the analysis modes: zebra stripes or a curvature map.
    VulkanPipeline* shadingPipeline;
    // The control net's handles over everything else.
    VulkanPipeline* handlePipeline;
    // The overlay lines on the surface, under the handles.
    VulkanPipeline* linePipeline;
    VulkanBuffers* buffers;
    VulkanCommands* commands;
    VulkanTexture* texture;
    VulkanInstance* instance;
    FrameCapture* capture;
    bool initialised = false;
    // The swapchain no longer fits the panel, which had no area when it was due for a rebuild.
    bool swapchainStale = false;
    WxCustomApp* app = nullptr;
    // Held, never enabled: validation is switched on from outside (VK_INSTANCE_LAYERS).
    std::vector<const char*> validationLayers;
    // The panel given to initRenderer; its size sets the swapchain extent when the surface leaves it open.
    RenderPanel* panel = nullptr;
    // How the surface is coloured: a view setting, kept through rebuilds.
    SurfaceMode surfaceMode = SurfaceMode::Lit;
    // Handles and the highlighted row, as the shell last gave them; each frame draws them.
    ViewOverlay overlay;
    // Lines drawn on the surface (the seams), as the shell last gave them; each frame draws the set
    // that follows the mesh it draws.
    OverlayLines lines;

private:
    void uploadShading(const DesignGeneration& generation);

    bool shadingCurrent = false;
};
