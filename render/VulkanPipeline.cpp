/*
 * Builds the render pass and graphics pipeline for one way of drawing. A PipelineShaders value
 * supplies what differs between the ways: shader files, vertex layout and push constants; the rest
 * of the pipeline state is set here. createRenderPass must run before createGraphicsPipeline,
 * which stores the pass in the pipeline. Both read the device and swapchain through the renderer,
 * and the pipeline also needs the descriptor set layout from its buffers. Each can be called
 * again, and then destroys its earlier objects before making new ones.
 */
#include "render/VulkanPipeline.h"

#include "model/ShadingVertex.h"
#include "model/Vertex.h"
#include "render/HandleConstants.h"
#include "render/LineConstants.h"
#include "render/OverlayBlock.h"
#include "render/Renderer.h"
#include "render/SurfaceMode.h"
#include "render/RunFiles.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanDevice.h"
#include "render/VulkanSwapchain.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Passed to the file read and also put at the front of readShader's own two errors, so the texts
// begin alike.
constexpr const char* kOpenFailure = "failed to open file!";
constexpr std::size_t kSpirvWordBytes = 4;
// A SPIR-V module opens with five words: the magic number, version, generator, bound and schema.
constexpr std::size_t kSpirvHeaderWords = 5;
// Compared in the machine's own byte order: a module stored with its bytes reversed reads as
// 0x03022307 and is refused.
constexpr uint32_t kSpirvMagic = 0x07230203;

// Fields are the binding number, the stride in bytes and the step rate. The binding number is the
// slot in which the draw code has to bind the matching buffer.
constexpr VkVertexInputBindingDescription kVertexBinding = {0, sizeof(Vertex), VK_VERTEX_INPUT_RATE_VERTEX};
// A second stream beside kVertexBinding, stepped by the same vertex index: vertex 7 takes element
// 7 of both buffers, so the two must be in the same order.
constexpr VkVertexInputBindingDescription kShadingBinding = {1, sizeof(ShadingVertex), VK_VERTEX_INPUT_RATE_VERTEX};
// Advances once per instance, so all vertices of one instance see the same element. Binding 0 is
// reused freely because no pipeline here combines it with another binding 0.
constexpr VkVertexInputBindingDescription kHandleBinding = {0, sizeof(HandleInstance), VK_VERTEX_INPUT_RATE_INSTANCE};
constexpr VkVertexInputBindingDescription kSegmentBinding = {0, sizeof(ColouredSegment), VK_VERTEX_INPUT_RATE_INSTANCE};

} // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const PipelineShaders& PipelineShaders::triangle()
{
    // Each attribute is shader location, binding, format and byte offset. Location and format have
    // to agree with the vertex shader's inputs and with the field's type, so a changed field means
    // a change here too. The two final zeros mean no push constants, and createGraphicsPipeline
    // then declares no range.
    static const PipelineShaders shaders{VulkanPipeline::kVertexShaderPath,
                                         VulkanPipeline::kFragmentShaderPath,
                                         {kVertexBinding},
                                         {
                                             {0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(Vertex, pos)},
                                             {1, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(Vertex, color)},
                                             {2, 0, VK_FORMAT_R32G32_SFLOAT, offsetof(Vertex, texCoord)},
                                         },
                                         0,
                                         0};
    return shaders;
}

const PipelineShaders& PipelineShaders::surfaceShading()
{
    // Positions come from binding 0, normal and mean from binding 1, so a draw has to bind both
    // buffers. The Vertex stride still spans the whole struct, although its colour and texture
    // coordinates are not read.
    static const PipelineShaders shaders{VulkanPipeline::kShadingVertexShaderPath,
                                         VulkanPipeline::kShadingFragmentShaderPath,
                                         {kVertexBinding, kShadingBinding},
                                         {
                                             {0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(Vertex, pos)},
                                             {1, 1, VK_FORMAT_R32G32B32_SFLOAT, offsetof(ShadingVertex, normal)},
                                             {2, 1, VK_FORMAT_R32G32_SFLOAT, offsetof(ShadingVertex, mean)},
                                         },
                                         sizeof(ShadingConstants),
                                         VK_SHADER_STAGE_FRAGMENT_BIT};
    return shaders;
}

const PipelineShaders& PipelineShaders::handles()
{
    // The only binding is per instance, so the number of vertices per handle comes from the draw
    // call and not from a buffer.
    static const PipelineShaders shaders{VulkanPipeline::kHandleVertexShaderPath,
                                         VulkanPipeline::kHandleFragmentShaderPath,
                                         {kHandleBinding},
                                         {
                                             {0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(HandleInstance, position)},
                                             {1, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(HandleInstance, colour)},
                                             {2, 0, VK_FORMAT_R32_SFLOAT, offsetof(HandleInstance, hollow)},
                                         },
                                         sizeof(HandleConstants),
                                         VK_SHADER_STAGE_VERTEX_BIT};
    return shaders;
}

const PipelineShaders& PipelineShaders::lines()
{
    // Both ends of a segment reach every vertex of its instance. With no per-vertex stream, only
    // the vertex index tells those vertices apart in the shader.
    static const PipelineShaders shaders{VulkanPipeline::kLineVertexShaderPath,
                                         VulkanPipeline::kLineFragmentShaderPath,
                                         {kSegmentBinding},
                                         {
                                             {0, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(ColouredSegment, from)},
                                             {1, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(ColouredSegment, to)},
                                             {2, 0, VK_FORMAT_R32G32B32_SFLOAT, offsetof(ColouredSegment, colour)},
                                             {3, 0, VK_FORMAT_R32_SFLOAT, offsetof(ColouredSegment, widthPixels)},
                                             {4, 0, VK_FORMAT_R32_SFLOAT, offsetof(ColouredSegment, overSurface)},
                                         },
                                         sizeof(LineConstants),
                                         VK_SHADER_STAGE_VERTEX_BIT};
    return shaders;
}

// Makes no Vulkan objects. The renderer's device, swapchain and buffers are first read in the
// create calls, so they need to exist only by then.
VulkanPipeline::VulkanPipeline(Renderer* renderer, const PipelineShaders& shaders)
    : renderer(renderer), shaders(shaders)
{
}

std::vector<char> VulkanPipeline::readShader(const std::string& relativePath)
{
    std::vector<char> code = RunFiles::read(relativePath, kOpenFailure);
    // SPIR-V is a sequence of 32-bit words; anything else would be read past its end.
    if (code.empty() || code.size() % kSpirvWordBytes != 0) {
        // A 10-byte file leaves a remainder of 2 and ends up here. The empty file has its own test
        // because 0 % 4 is 0 and would pass.
        throw std::runtime_error(std::string(kOpenFailure) + " (" + relativePath + " holds " +
                                 std::to_string(code.size()) + " bytes, not whole 4-byte SPIR-V words)");
    }
    // A driver handed a truncated or foreign module may hang rather than fail.
    uint32_t magic = 0;
    // The check above guarantees at least 4 bytes, so this copy stays inside the buffer even
    // though the header length is tested only afterwards. Copying avoids reading char storage
    // through a uint32_t pointer.
    std::memcpy(&magic, code.data(), sizeof(magic));
    // The header takes 5 * 4 = 20 bytes, so a 16-byte file is refused even when its first word is
    // right.
    if (code.size() < kSpirvHeaderWords * kSpirvWordBytes || magic != kSpirvMagic) {
        throw std::runtime_error(std::string(kOpenFailure) + " (" + relativePath + " is not a SPIR-V module)");
    }
    return code;
}

// Describes one subpass that draws into a swapchain image and the depth image. The formats are
// fixed in the pass, so a swapchain with another image format needs a new pass and new pipelines.
void VulkanPipeline::createRenderPass()
{
    const VulkanSwapchain& swapchain = *renderer->swapchain;

    VkAttachmentDescription attachments[2]{};
    attachments[0].format = swapchain.swapChainImageFormat;
    attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // UNDEFINED lets the driver drop the old contents, which is fine only because the load
    // operation clears the image anyway. Keeping earlier pixels would need both settings changed.
    attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    // The pass itself leaves the image ready to present, so no separate barrier is needed for
    // that.
    attachments[0].finalLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;

    attachments[1].format = swapchain.findDepthFormat();
    attachments[1].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[1].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    // Depth matters only within the pass, so it need not be written back for later use.
    attachments[1].storeOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[1].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[1].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // Unlike the colour image, the depth image must already be in this layout when the pass
    // begins, so it has to be transitioned once after creation.
    attachments[1].initialLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
    attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;

    // The numbers 0 and 1 index the attachments array, and a framebuffer for this pass must list
    // its views in the same order: colour, then depth.
    const VkAttachmentReference colorReference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depthReference{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};

    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colorReference;
    subpass.pDepthStencilAttachment = &depthReference;

    // Every framebuffer shares one depth image, so a frame's depth clear waits for the previous
    // frame's depth tests as well as for the colour output.
    VkSubpassDependency dependency{};
    dependency.srcSubpass = VK_SUBPASS_EXTERNAL;
    dependency.dstSubpass = 0;
    // Depth writes finish in the late fragment tests, while the next pass clears depth in the
    // early ones. Naming only the colour output stage would leave the shared depth image
    // unsynchronised.
    dependency.srcStageMask =
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    dependency.dstStageMask =
        VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT | VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT;
    // Earlier depth writes are made available to this pass's depth clear and tests. Colour appears
    // only on the destination side, as its old contents are discarded.
    dependency.srcAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependency.dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT |
                               VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                               VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;

    VkRenderPassCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    createInfo.attachmentCount = 2;
    createInfo.pAttachments = attachments;
    createInfo.subpassCount = 1;
    createInfo.pSubpasses = &subpass;
    createInfo.dependencyCount = 1;
    createInfo.pDependencies = &dependency;

    // bind destroys an earlier pass with the function it was made for and installs the new one, so
    // replace then finds an empty holder. The holder keeps the address of the device holder, which
    // must therefore outlive the pass.
    renderPass.bind(renderer->device->device, &vkDestroyRenderPass);
    checkVulkan(vkCreateRenderPass(renderer->device->device, &createInfo, nullptr, renderPass.replace()),
                "vkCreateRenderPass", "failed to create render pass!");
}

VulkanHandle<VkShaderModule> VulkanPipeline::createShaderModule(const std::vector<char>& code) const
{
    VulkanHandle<VkShaderModule> module(renderer->device->device, &vkDestroyShaderModule);
    VkShaderModuleCreateInfo createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // The size is in bytes although the pointer is to 32-bit words: 20 bytes mean 5 words.
    // readShader has already ensured a multiple of 4.
    createInfo.codeSize = code.size();
    createInfo.pCode = reinterpret_cast<const uint32_t*>(code.data());
    checkVulkan(vkCreateShaderModule(renderer->device->device, &createInfo, nullptr, module.replace()),
                "vkCreateShaderModule", "failed to create shader module!");
    // Ownership passes to the caller. If the holder is moved, it is left empty, so its destructor
    // does not destroy the module a second time.
    return module;
}

// Polygon mode and topology are the caller's choice. Line or point polygon mode requires the
// device to have been created with the fillModeNonSolid feature.
void VulkanPipeline::createGraphicsPipeline(VkPolygonMode polygonMode, VkPrimitiveTopology topology)
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VkExtent2D extent = renderer->swapchain->swapChainExtent;

    // Both files are read and checked before any Vulkan object is touched, so an unreadable shader
    // throws while the current layout and pipeline still exist.
    const std::vector<char> vertexCode = readShader(shaders.vertexPath);
    const std::vector<char> fragmentCode = readShader(shaders.fragmentPath);
    // Declared in this order so that the fragment module is destroyed first.
    const VulkanHandle<VkShaderModule> vertexModule = createShaderModule(vertexCode);
    const VulkanHandle<VkShaderModule> fragmentModule = createShaderModule(fragmentCode);

    VkPipelineShaderStageCreateInfo stages[2]{};
    stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = vertexModule;
    // Has to be the entry point's name inside the SPIR-V module, in both stages.
    stages[0].pName = "main";
    stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = fragmentModule;
    stages[1].pName = "main";

    VkPipelineVertexInputStateCreateInfo vertexInput{};
    vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertexInput.vertexBindingDescriptionCount = static_cast<uint32_t>(shaders.bindings.size());
    vertexInput.pVertexBindingDescriptions = shaders.bindings.data();
    vertexInput.vertexAttributeDescriptionCount = static_cast<uint32_t>(shaders.attributes.size());
    vertexInput.pVertexAttributeDescriptions = shaders.attributes.data();

    VkPipelineInputAssemblyStateCreateInfo inputAssembly{};
    inputAssembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    inputAssembly.topology = topology;
    // Restart lets one indexed draw hold several separate lines: with 32-bit indices, 0, 1, 2,
    // 0xFFFFFFFF, 3, 4 draws 0-1, 1-2 and 3-4. Every other topology gets it switched off.
    inputAssembly.primitiveRestartEnable = topology == VK_PRIMITIVE_TOPOLOGY_LINE_STRIP ? VK_TRUE : VK_FALSE;

    // No dynamic state is declared, so viewport and scissor are baked into the pipeline. After a
    // resize from 800x600 the old pipeline would still draw into 800x600, hence it must be created
    // again.
    const VkViewport viewport{0.0f, 0.0f, static_cast<float>(extent.width), static_cast<float>(extent.height),
                              0.0f, 1.0f};
    const VkRect2D scissor{{0, 0}, extent};
    VkPipelineViewportStateCreateInfo viewportState{};
    viewportState.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewportState.viewportCount = 1;
    viewportState.pViewports = &viewport;
    viewportState.scissorCount = 1;
    viewportState.pScissors = &scissor;

    VkPipelineRasterizationStateCreateInfo rasterizer{};
    rasterizer.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    rasterizer.polygonMode = polygonMode;
    // Both sides of a triangle are drawn, so winding does not decide visibility. The front face
    // setting still determines what a fragment shader sees as front-facing.
    rasterizer.cullMode = VK_CULL_MODE_NONE;
    rasterizer.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    rasterizer.lineWidth = 1.0f;

    VkPipelineMultisampleStateCreateInfo multisampling{};
    multisampling.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    // Must equal the sample count of the render pass attachments, which is also one.
    multisampling.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    multisampling.minSampleShading = 1.0f;

    VkPipelineDepthStencilStateCreateInfo depthStencil{};
    depthStencil.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    depthStencil.depthTestEnable = VK_TRUE;
    depthStencil.depthWriteEnable = VK_TRUE;
    // Only a strictly nearer fragment wins. At equal depth, say 0.5 against 0.5, the one drawn
    // first stays, so draw order matters for coinciding surfaces.
    depthStencil.depthCompareOp = VK_COMPARE_OP_LESS;
    depthStencil.minDepthBounds = 0.0f;
    depthStencil.maxDepthBounds = 1.0f;

    VkPipelineColorBlendAttachmentState blendAttachment{};
    // Blending stays disabled by the zero initialisation, so a fragment simply overwrites the
    // pixel. The factors express the same result: source * 1 + destination * 0.
    blendAttachment.srcColorBlendFactor = VK_BLEND_FACTOR_ONE;
    blendAttachment.dstColorBlendFactor = VK_BLEND_FACTOR_ZERO;
    blendAttachment.colorBlendOp = VK_BLEND_OP_ADD;
    blendAttachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    blendAttachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
    blendAttachment.alphaBlendOp = VK_BLEND_OP_ADD;
    // Has to be set explicitly, because the zero-initialised mask would write no colour channel at
    // all.
    blendAttachment.colorWriteMask =
        VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
    VkPipelineColorBlendStateCreateInfo colorBlending{};
    colorBlending.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    colorBlending.logicOp = VK_LOGIC_OP_COPY;
    colorBlending.attachmentCount = 1;
    colorBlending.pAttachments = &blendAttachment;

    // Copied into a local because pSetLayouts needs the address of a plain handle. Every pipeline
    // built here takes the same set layout, whichever shaders it uses.
    const VkDescriptorSetLayout setLayout = renderer->buffers->descriptorSetLayout;
    VkPipelineLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layoutInfo.setLayoutCount = 1;
    layoutInfo.pSetLayouts = &setLayout;
    const VkPushConstantRange pushConstants{shaders.pushConstantStages, 0, shaders.pushConstantBytes};
    // A range of zero bytes is not allowed in Vulkan, so the triangle shaders get a count of 0 and
    // the pointer below is ignored. Otherwise one range starts at offset 0 and covers the whole
    // constants struct.
    layoutInfo.pushConstantRangeCount = shaders.pushConstantBytes > 0 ? 1 : 0;
    layoutInfo.pPushConstantRanges = &pushConstants;
    pipelineLayout.bind(device, &vkDestroyPipelineLayout);
    checkVulkan(vkCreatePipelineLayout(device, &layoutInfo, nullptr, pipelineLayout.replace()),
                "vkCreatePipelineLayout", "failed to create pipeline layout!");

    VkGraphicsPipelineCreateInfo pipelineInfo{};
    pipelineInfo.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    pipelineInfo.stageCount = 2;
    pipelineInfo.pStages = stages;
    pipelineInfo.pVertexInputState = &vertexInput;
    pipelineInfo.pInputAssemblyState = &inputAssembly;
    pipelineInfo.pViewportState = &viewportState;
    pipelineInfo.pRasterizationState = &rasterizer;
    pipelineInfo.pMultisampleState = &multisampling;
    pipelineInfo.pDepthStencilState = &depthStencil;
    pipelineInfo.pColorBlendState = &colorBlending;
    pipelineInfo.layout = pipelineLayout;
    // Ties the pipeline to the pass from createRenderPass; it can be used only inside that pass or
    // one compatible with it.
    pipelineInfo.renderPass = renderPass;
    pipelineInfo.subpass = 0;
    pipelineInfo.basePipelineHandle = VK_NULL_HANDLE;
    pipelineInfo.basePipelineIndex = -1;
    // An earlier pipeline is destroyed at this point, so the GPU must have finished all work that
    // uses it before this method is called again.
    graphicsPipeline.bind(device, &vkDestroyPipeline);
    // The null handle means no pipeline cache. The call fills an array of pipelines, and with a
    // count of 1 the holder's slot serves as that array.
    checkVulkan(vkCreateGraphicsPipelines(
                    device, VK_NULL_HANDLE, 1, &pipelineInfo, nullptr, graphicsPipeline.replace()),
                "vkCreateGraphicsPipelines", "failed to create graphics pipeline!");
}
