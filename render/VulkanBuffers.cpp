#include "render/VulkanBuffers.h"

#include "model/TeapotMeshGenerator.h"
#include "render/RenderPanel.h"
#include "render/Renderer.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanDevice.h"
#include "render/VulkanSwapchain.h"
#include "render/VulkanTexture.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

enum Direction : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kNone = 4 };

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kStandUpright = -1.5707964f; // -90 degrees about x: the model's z-up data stands in y-up space
constexpr float kFullTurn = 360.0f;
constexpr float kFieldOfView = 0.7853982f;
constexpr float kNear = 0.1f;
constexpr float kFar = 100.0f;
constexpr std::array<float, 3> kEye{10.0f, 10.0f, 10.0f};
constexpr std::array<float, 3> kCentre{0.0f, 0.0f, 0.0f};
constexpr std::array<float, 3> kViewUp{0.0f, 1.0f, 0.0f};

using Vector3 = std::array<float, 3>;

Vector3 subtract(const Vector3& a, const Vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

float dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector3 normalise(const Vector3& v)
{
    const float length = std::sqrt(dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

Matrix4 identity()
{
    Matrix4 m{};
    for (int i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

Matrix4 multiply(const Matrix4& a, const Matrix4& b)
{
    Matrix4 product{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k][r] * b[c][k];
            }
            product[c][r] = sum;
        }
    }
    return product;
}

// Right-handed rotation by the angle (radians) about the unit axis.
Matrix4 rotation(float angle, const Vector3& axis)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float k = 1.0f - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    Matrix4 m = identity();
    m[0] = {k * x * x + c, k * x * y + s * z, k * x * z - s * y, 0.0f};
    m[1] = {k * x * y - s * z, k * y * y + c, k * y * z + s * x, 0.0f};
    m[2] = {k * x * z + s * y, k * y * z - s * x, k * z * z + c, 0.0f};
    return m;
}

Matrix4 lookAt(const Vector3& eye, const Vector3& centre, const Vector3& up)
{
    const Vector3 f = normalise(subtract(centre, eye));
    const Vector3 s = normalise(cross(f, up));
    const Vector3 u = cross(s, f);
    Matrix4 m = identity();
    for (int i = 0; i < 3; ++i) {
        m[i][0] = s[i];
        m[i][1] = u[i];
        m[i][2] = -f[i];
    }
    m[3][0] = -dot(s, eye);
    m[3][1] = -dot(u, eye);
    m[3][2] = dot(f, eye);
    return m;
}

// Right-handed perspective with depth from 0 to 1 and Vulkan's downward clip-space y.
Matrix4 perspective(float fieldOfView, float aspect, float near, float far)
{
    const float h = std::tan(fieldOfView / 2.0f);
    Matrix4 m{};
    m[0][0] = 1.0f / (aspect * h);
    m[1][1] = -(1.0f / h);
    m[2][2] = far / (near - far);
    m[2][3] = -1.0f;
    m[3][2] = -(far * near) / (far - near);
    return m;
}

} // namespace

VulkanBuffers::VulkanBuffers(Renderer* renderer) : renderer(renderer) {}

void VulkanBuffers::createBuffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags properties,
                                 VulkanHandle<VkBuffer>& buffer, VulkanHandle<VkDeviceMemory>& memory) const
{
    const VulkanDevice& device = *renderer->device;

    VkBufferCreateInfo bufferInfo{};
    bufferInfo.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    bufferInfo.size = size;
    bufferInfo.usage = usage;
    bufferInfo.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    checkVulkan(vkCreateBuffer(device.device, &bufferInfo, nullptr, buffer.replace()),
                "vkCreateBuffer", "failed to create vertex buffer!");

    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device.device, buffer, &requirements);
    device.allocateMemory(requirements, properties, memory, "failed to allocate vertex buffer memory!");
    checkVulkan(vkBindBufferMemory(device.device, buffer, memory, 0), "vkBindBufferMemory");
}

void VulkanBuffers::copyBuffer(VkBuffer source, VkBuffer destination, VkDeviceSize size,
                               VkPipelineStageFlags readerStage, VkAccessFlags readerAccess) const
{
    VulkanCommands& commands = *renderer->commands;
    VkCommandBuffer commandBuffer = commands.beginOneShotCommands();

    VkBufferMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = destination;
    barrier.offset = 0;
    barrier.size = size;

    // Earlier draws finish reading the destination before the copy overwrites it ...
    barrier.srcAccessMask = 0;
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    vkCmdPipelineBarrier(commandBuffer, readerStage, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 1, &barrier, 0,
                         nullptr);

    const VkBufferCopy region{0, 0, size};
    vkCmdCopyBuffer(commandBuffer, source, destination, 1, &region);

    // ... and later draws see what it wrote.
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = readerAccess;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, readerStage, 0, 0, nullptr, 1, &barrier, 0,
                         nullptr);

    commands.endOneShotCommands(commandBuffer);
}

template <typename Element>
void VulkanBuffers::uploadList(const std::vector<Element>& list, VkBufferUsageFlags usage, VkAccessFlags readerAccess,
                               VulkanHandle<VkBuffer>& buffer, VulkanHandle<VkDeviceMemory>& memory)
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VkDeviceSize size = list.size() * sizeof(Element);

    VulkanHandle<VkBuffer> stagingBuffer(device, &vkDestroyBuffer);
    VulkanHandle<VkDeviceMemory> stagingMemory(device, &vkFreeMemory);
    createBuffer(size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                 VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, stagingBuffer, stagingMemory);

    buffer.bind(device, &vkDestroyBuffer);
    memory.bind(device, &vkFreeMemory);
    createBuffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT | usage, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, buffer, memory);

    void* mapped = nullptr;
    checkVulkan(vkMapMemory(device, stagingMemory, 0, size, 0, &mapped), "vkMapMemory");
    std::memcpy(mapped, list.data(), static_cast<std::size_t>(size));
    vkUnmapMemory(device, stagingMemory);

    copyBuffer(stagingBuffer, buffer, size, VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, readerAccess);
}

template <typename Element>
void VulkanBuffers::uploadLists(const std::array<std::vector<Element>, 2>& lists, VkBufferUsageFlags usage,
                                VkAccessFlags readerAccess, std::array<VulkanHandle<VkBuffer>, 2>& buffers,
                                std::array<VulkanHandle<VkDeviceMemory>, 2>& memory)
{
    // Without a control net only the surface is uploaded; slot 1 keeps its previous buffer.
    const std::size_t listCount = lists[1].empty() ? 1 : 2;
    for (std::size_t i = 0; i < listCount; ++i) {
        uploadList(lists[i], usage, readerAccess, buffers[i], memory[i]);
    }
}

void VulkanBuffers::createVertexBuffers()
{
    uploadLists(vertexLists, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT, vertexBuffers,
                vertexBufferMemory);
}

void VulkanBuffers::createShadingBuffer()
{
    uploadList(shadingVertices, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT, shadingBuffer,
               shadingBufferMemory);
}

void VulkanBuffers::createIndexBuffers()
{
    uploadLists(indexLists, VK_BUFFER_USAGE_INDEX_BUFFER_BIT, VK_ACCESS_INDEX_READ_BIT, indexBuffers,
                indexBufferMemory);
    // The surface's index list is the same for every shape, and so is its lighter one.
    if (lighterSurfaceIndexBuffer != VK_NULL_HANDLE) {
        return;
    }
    lighterSurfaceIndices = buildLighterSurfaceIndices();
    uploadList(lighterSurfaceIndices, VK_BUFFER_USAGE_INDEX_BUFFER_BIT, VK_ACCESS_INDEX_READ_BIT,
               lighterSurfaceIndexBuffer, lighterSurfaceIndexMemory);
}

void VulkanBuffers::createUniformBuffers()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    for (FrameInFlight& frame : renderer->commands->frames) {
        frame.uniformBuffer.bind(device, &vkDestroyBuffer);
        frame.uniformMemory.bind(device, &vkFreeMemory);
        createBuffer(sizeof(UniformBlock), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT,
                     VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, frame.uniformBuffer,
                     frame.uniformMemory);
        void* mapped = nullptr;
        checkVulkan(vkMapMemory(device, frame.uniformMemory, 0, sizeof(UniformBlock), 0, &mapped), "vkMapMemory");
        frame.mappedUniform = static_cast<UniformBlock*>(mapped);
    }
}

void VulkanBuffers::createOverlayBuffers()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    for (FrameInFlight& frame : renderer->commands->frames) {
        frame.overlayBuffer.bind(device, &vkDestroyBuffer);
        frame.overlayMemory.bind(device, &vkFreeMemory);
        createBuffer(sizeof(OverlayBlock), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT,
                     VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, frame.overlayBuffer,
                     frame.overlayMemory);
        void* mapped = nullptr;
        checkVulkan(vkMapMemory(device, frame.overlayMemory, 0, sizeof(OverlayBlock), 0, &mapped), "vkMapMemory");
        frame.mappedOverlay = static_cast<OverlayBlock*>(mapped);
    }
}

void VulkanBuffers::createDescriptorSetLayout()
{
    VkDescriptorSetLayoutBinding bindings[2]{};
    bindings[0].binding = 0;
    bindings[0].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
    bindings[0].descriptorCount = 1;
    bindings[0].stageFlags = VK_SHADER_STAGE_VERTEX_BIT;
    bindings[1].binding = 1;
    bindings[1].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
    bindings[1].descriptorCount = 1;
    bindings[1].stageFlags = VK_SHADER_STAGE_FRAGMENT_BIT;

    VkDescriptorSetLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    layoutInfo.bindingCount = 2;
    layoutInfo.pBindings = bindings;

    const VulkanHandle<VkDevice>& device = renderer->device->device;
    descriptorSetLayout.bind(device, &vkDestroyDescriptorSetLayout);
    checkVulkan(vkCreateDescriptorSetLayout(device, &layoutInfo, nullptr, descriptorSetLayout.replace()),
                "vkCreateDescriptorSetLayout", "failed to create descriptor set layout!");
}

void VulkanBuffers::createDescriptorPool()
{
    constexpr auto kSets = static_cast<uint32_t>(VulkanCommands::kFramesInFlight);
    const VkDescriptorPoolSize poolSizes[] = {{VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, kSets},
                                              {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kSets}};
    VkDescriptorPoolCreateInfo poolInfo{};
    poolInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    poolInfo.poolSizeCount = 2;
    poolInfo.pPoolSizes = poolSizes;
    poolInfo.maxSets = kSets;

    const VulkanHandle<VkDevice>& device = renderer->device->device;
    descriptorPool.bind(device, &vkDestroyDescriptorPool);
    checkVulkan(vkCreateDescriptorPool(device, &poolInfo, nullptr, descriptorPool.replace()), "vkCreateDescriptorPool",
                "failed to create descriptor pool!");
}

void VulkanBuffers::createDescriptorSets()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VkDescriptorSetLayout layout = descriptorSetLayout;
    const VulkanTexture& texture = *renderer->texture;
    const VkDescriptorImageInfo imageInfo{texture.textureSampler, texture.textureImageView,
                                          VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    for (FrameInFlight& frame : renderer->commands->frames) {
        VkDescriptorSetAllocateInfo allocInfo{};
        allocInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        allocInfo.descriptorPool = descriptorPool;
        allocInfo.descriptorSetCount = 1;
        allocInfo.pSetLayouts = &layout;
        checkVulkan(vkAllocateDescriptorSets(device, &allocInfo, &frame.descriptorSet), "vkAllocateDescriptorSets",
                    "failed to allocate descriptor set!");

        const VkDescriptorBufferInfo bufferInfo{frame.uniformBuffer, 0, sizeof(UniformBlock)};
        VkWriteDescriptorSet writes[2]{};
        writes[0].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[0].dstSet = frame.descriptorSet;
        writes[0].dstBinding = 0;
        writes[0].descriptorCount = 1;
        writes[0].descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        writes[0].pBufferInfo = &bufferInfo;
        writes[1].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[1].dstSet = frame.descriptorSet;
        writes[1].dstBinding = 1;
        writes[1].descriptorCount = 1;
        writes[1].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        writes[1].pImageInfo = &imageInfo;
        vkUpdateDescriptorSets(device, 2, writes, 0, nullptr);
    }
}

float VulkanBuffers::turnAngle(float angle, float step)
{
    // Kept in float so that steps below a degree add up; wrapped into (-360, 360).
    return std::fmod(angle + step, kFullTurn);
}

void VulkanBuffers::turnView(float& rotationY, float& rotationZ, float step, int directionCode, bool rotateEnabled)
{
    switch (directionCode) {
    case kLeft:
        rotationY = turnAngle(rotationY, -step);
        break;
    case kRight:
        rotationY = turnAngle(rotationY, step);
        break;
    case kUp:
        rotationZ = turnAngle(rotationZ, step);
        break;
    case kDown:
        rotationZ = turnAngle(rotationZ, -step);
        break;
    default:
        rotationY = turnAngle(rotationY, rotateEnabled ? step : 0.0f);
        break;
    }
}

UniformBlock VulkanBuffers::transformsFor(float rotationY, float rotationZ, VkExtent2D extent, float eyeScale)
{
    UniformBlock block;
    block.model = multiply(multiply(rotation(rotationY * kDegreesToRadians, {0.0f, 1.0f, 0.0f}),
                                    rotation(rotationZ * kDegreesToRadians, {0.0f, 0.0f, 1.0f})),
                           rotation(kStandUpright, {1.0f, 0.0f, 0.0f}));
    const Vector3 eye{kEye[0] * eyeScale, kEye[1] * eyeScale, kEye[2] * eyeScale};
    block.view = lookAt(eye, kCentre, kViewUp);
    const float aspect = static_cast<float>(extent.width) / static_cast<float>(extent.height);
    block.proj = perspective(kFieldOfView, aspect, kNear, kFar);
    return block;
}

void VulkanBuffers::moveView(const ViewInput& input)
{
    if (input.reset) {
        rotationY = 0.0f;
        rotationZ = 0.0f;
        eyeScale = ViewMotion::kStartEyeScale;
    }
    // Sideways like Control with Left and Right, up and down like Control with Up and Down.
    rotationY = turnAngle(rotationY, ViewMotion::dragDegrees(input.dragX));
    rotationZ = turnAngle(rotationZ, -ViewMotion::dragDegrees(input.dragY));
    eyeScale = ViewMotion::eyeScaleAfter(eyeScale, input.wheelNotches);
}

void VulkanBuffers::updateTransforms(float elapsedSeconds, int directionCode)
{
    const bool rotateEnabled = renderer->panel != nullptr && renderer->panel->rotateEnabled();
    turnView(rotationY, rotationZ, kTurnRate * elapsedSeconds, directionCode, rotateEnabled);
}

void VulkanBuffers::writeTransforms(UniformBlock& block) const
{
    block = transformsFor(rotationY, rotationZ, renderer->swapchain->swapChainExtent, eyeScale);
}
