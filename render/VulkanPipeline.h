#pragma once

#include "render/VulkanHandle.h"

#include <string>
#include <vector>

class Renderer;

// One render pass, pipeline layout and graphics pipeline: the surface's or the control net's.
class VulkanPipeline {
public:
    static constexpr const char* kVertexShaderPath = "Shaders/Triangle-vert.spv";
    static constexpr const char* kFragmentShaderPath = "Shaders/Triangle-frag.spv";

    explicit VulkanPipeline(Renderer* renderer);

    void createRenderPass();
    void createGraphicsPipeline(VkPolygonMode polygonMode, VkPrimitiveTopology topology);

    static std::vector<char> readFile(const std::string& path);

    Renderer* renderer;
    VulkanHandle<VkRenderPass> renderPass;
    VulkanHandle<VkPipelineLayout> pipelineLayout;
    VulkanHandle<VkPipeline> graphicsPipeline;

private:
    VulkanHandle<VkShaderModule> createShaderModule(const std::vector<char>& code) const;
};
