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

    // A shader's SPIR-V, found as RunFiles finds run files; throws std::runtime_error ("failed to
    // open file!" with the paths tried or the reason) when it is missing, unreadable or not whole words.
    static std::vector<char> readShader(const std::string& relativePath);

    Renderer* renderer;
    VulkanHandle<VkRenderPass> renderPass;
    VulkanHandle<VkPipelineLayout> pipelineLayout;
    VulkanHandle<VkPipeline> graphicsPipeline;

private:
    VulkanHandle<VkShaderModule> createShaderModule(const std::vector<char>& code) const;
};
