#include "render/Renderer.h"

#include "export/ExportFormat.h"
#include "export/TeapotExporter.h"
#include "model/DesignGeneration.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"
#include "render/FrameCapture.h"
#include "render/RenderPanel.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanDevice.h"
#include "render/VulkanInstance.h"
#include "render/VulkanPipeline.h"
#include "render/VulkanSwapchain.h"
#include "render/VulkanTexture.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kLoaderMissing =
    "Vulkan library is not available on this system, so program cannot run.\n"
    "You must install the appropriate Vulkan library and also have a graphics card that supports Vulkan.";

// A new stage that is never deleted, so that no Vulkan object is destroyed at exit. A list that
// outlives the static destructors keeps every stage reachable until the process ends, also when the
// renderer itself is gone before then (main returns early on a refused design).
template <typename Stage, typename... Arguments>
Stage* keptUntilExit(Arguments&&... arguments)
{
    static auto* const stages = new std::vector<const void*>();
    Stage* const stage = new Stage(std::forward<Arguments>(arguments)...);
    stages->push_back(stage);
    return stage;
}

} // namespace

Renderer::Renderer(std::vector<const char*> layers) : validationLayers(std::move(layers))
{
    instance = keptUntilExit<VulkanInstance>(this);
    swapchain = keptUntilExit<VulkanSwapchain>(this);
    device = keptUntilExit<VulkanDevice>(this);
    swapchain->bindSwapChainToDevice();
    surfacePipeline = keptUntilExit<VulkanPipeline>(this);
    controlNetPipeline = keptUntilExit<VulkanPipeline>(this);
    shadingPipeline = keptUntilExit<VulkanPipeline>(this, PipelineShaders::surfaceShading());
    handlePipeline = keptUntilExit<VulkanPipeline>(this, PipelineShaders::handles());
    linePipeline = keptUntilExit<VulkanPipeline>(this, PipelineShaders::lines());
    buffers = keptUntilExit<VulkanBuffers>(this);
    commands = keptUntilExit<VulkanCommands>(this);
    texture = keptUntilExit<VulkanTexture>(this);
    capture = keptUntilExit<FrameCapture>(this);
}

void Renderer::initRenderer(RenderPanel& drawingPanel)
{
    panel = &drawingPanel;
    if (!VulkanLoader::open()) {
        throw std::runtime_error(kLoaderMissing);
    }
    instance->createInstance();
    drawingPanel.createSurface();
    device->selectPhysicalDevice();
    device->createDevice();
    swapchain->createSwapChain();
    swapchain->createImageViews();
    surfacePipeline->createRenderPass();
    controlNetPipeline->createRenderPass();
    shadingPipeline->createRenderPass();
    handlePipeline->createRenderPass();
    linePipeline->createRenderPass();
    buffers->createDescriptorSetLayout();
    surfacePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    controlNetPipeline->createGraphicsPipeline(VK_POLYGON_MODE_LINE, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP);
    shadingPipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    handlePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    linePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    commands->createCommandPool();
    swapchain->createDepthBuffer();
    commands->createFramebuffers();
    commands->createPresentSemaphores();
    texture->createTextureImage();
    texture->createTextureImageView();
    texture->createTextureSampler();
    commands->createFrames();
    buffers->createUniformBuffers();
    buffers->createOverlayBuffers();
    buffers->createDescriptorPool();
    buffers->createDescriptorSets();
    initialised = true;
}

void Renderer::rebuildSwapchain()
{
    // A swapchain never has an empty extent: until the panel has an area again, nothing is drawn.
    swapchainStale = !swapchain->hasDrawableArea();
    if (swapchainStale) {
        return;
    }
    checkVulkan(vkDeviceWaitIdle(device->device), "vkDeviceWaitIdle");
    swapchain->createSwapChain();
    swapchain->createImageViews();
    surfacePipeline->createRenderPass();
    controlNetPipeline->createRenderPass();
    shadingPipeline->createRenderPass();
    handlePipeline->createRenderPass();
    linePipeline->createRenderPass();
    surfacePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    controlNetPipeline->createGraphicsPipeline(VK_POLYGON_MODE_LINE, VK_PRIMITIVE_TOPOLOGY_LINE_STRIP);
    shadingPipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    handlePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    linePipeline->createGraphicsPipeline(VK_POLYGON_MODE_FILL, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
    swapchain->createDepthBuffer();
    commands->createFramebuffers();
    commands->createPresentSemaphores();
}

void Renderer::rebuildGeometry(const DesignGeneration& generation)
{
    // Only the frames in flight read the old buffers; the rest of the device may go on.
    commands->waitForFrames();
    createGeometry(generation);
}

void Renderer::createGeometry(const DesignGeneration& generation)
{
    buffers->vertexLists = generation.vertexLists;
    buffers->indexLists = generation.indexLists;
    shadingCurrent = false;
    buffers->createVertexBuffers();
    buffers->createIndexBuffers();
    if (surfaceMode != SurfaceMode::Lit) {
        uploadShading(generation);
    }
}

void Renderer::prepareShading(const DesignGeneration& generation)
{
    if (surfaceMode == SurfaceMode::Lit || shadingCurrent) {
        return;
    }
    // The frames in flight may still read the shading vertices of an earlier surface.
    commands->waitForFrames();
    uploadShading(generation);
}

void Renderer::uploadShading(const DesignGeneration& generation)
{
    buffers->shadingVertices = generation.shadingVertices();
    buffers->createShadingBuffer();
    shadingCurrent = true;
}

// Exports generate the surface afresh: the buffers hold what the last frame drew, which the frame
// loop may not have brought up to date (a view with no area draws nothing).
void Renderer::exportCollada()
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    TeapotExporter::exportDesign(*properties, ExportFormat::saveFormat(), kGridSize, kExportPath);
}
