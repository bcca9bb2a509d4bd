#pragma once

#include "render/VulkanHandle.h"

#include <string>
#include <vector>

class Renderer;

// What a pipeline draws with: its two shader files, its vertex input and the size of its push
// constants (0 for none) and the stages that read them.
struct PipelineShaders {
    const char* vertexPath;
    const char* fragmentPath;
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
    uint32_t pushConstantBytes;
    VkShaderStageFlags pushConstantStages;

    // The lit surface and the control net: the vertex record alone.
    static const PipelineShaders& triangle();
    // The surface coloured by its analysis: the vertex's position and its shading vertex.
    static const PipelineShaders& surfaceShading();
    // The control net's handles: squares of a fixed size on screen, one instance per handle.
    static const PipelineShaders& handles();
    // Overlay lines: ribbons of a width in pixels, one instance per segment.
    static const PipelineShaders& lines();
};

// One render pass, pipeline layout and graphics pipeline: the surface's, the analysed surface's or
// the control net's.
class VulkanPipeline {
public:
    static constexpr const char* kVertexShaderPath = "Shaders/Triangle-vert.spv";
    static constexpr const char* kFragmentShaderPath = "Shaders/Triangle-frag.spv";
    static constexpr const char* kShadingVertexShaderPath = "Shaders/Shading-vert.spv";
    static constexpr const char* kShadingFragmentShaderPath = "Shaders/Shading-frag.spv";
    static constexpr const char* kHandleVertexShaderPath = "Shaders/Handle-vert.spv";
    static constexpr const char* kHandleFragmentShaderPath = "Shaders/Handle-frag.spv";
    static constexpr const char* kLineVertexShaderPath = "Shaders/Line-vert.spv";
    static constexpr const char* kLineFragmentShaderPath = "Shaders/Line-frag.spv";

    explicit VulkanPipeline(Renderer* renderer, const PipelineShaders& shaders = PipelineShaders::triangle());

    void createRenderPass();
    void createGraphicsPipeline(VkPolygonMode polygonMode, VkPrimitiveTopology topology);

    // A shader's SPIR-V, found as RunFiles finds run files; throws std::runtime_error ("failed to
    // open file!" with the paths tried or the reason) when it is missing, unreadable or not whole words.
    static std::vector<char> readShader(const std::string& relativePath);

    Renderer* renderer;
    const PipelineShaders& shaders;
    VulkanHandle<VkRenderPass> renderPass;
    VulkanHandle<VkPipelineLayout> pipelineLayout;
    VulkanHandle<VkPipeline> graphicsPipeline;

private:
    VulkanHandle<VkShaderModule> createShaderModule(const std::vector<char>& code) const;
};
