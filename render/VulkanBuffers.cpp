/*
 * Creates the buffers and descriptors that draws read, and holds the view's camera. Mesh lists
 * pass through a temporary staging buffer into device-local memory, while each frame in flight has
 * uniform and overlay buffers that stay mapped, so the host writes them directly. The frames must
 * exist before their buffers are made, and the descriptor sets come last because they refer to the
 * layout, the pool, the uniform buffers and the texture. The camera is kept as three numbers,
 * which the view methods load into an OrbitCamera, change and store back.
 */
#include "render/VulkanBuffers.h"

#include "model/TeapotMeshGenerator.h"
#include "render/RenderPanel.h"
#include "render/Renderer.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanDevice.h"
#include "render/VulkanSwapchain.h"
#include "render/VulkanTexture.h"

#include <cstring>
#include <stdexcept>

// Only the pointer is kept: other stages are looked up through it at each call, since some, such
// as the commands, are constructed after this one.
VulkanBuffers::VulkanBuffers(Renderer* renderer) : renderer(renderer) {}

// Callers here attach both handles to the device and their destroy functions first. The memory is
// bound at offset 0, so each buffer has an allocation of its own.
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

    // The size required can exceed the size asked for, so the allocation follows the requirements
    // and not the size argument.
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device.device, buffer, &requirements);
    device.allocateMemory(requirements, properties, memory, "failed to allocate vertex buffer memory!");
    checkVulkan(vkBindBufferMemory(device.device, buffer, memory, 0), "vkBindBufferMemory");
}

// readerStage and readerAccess say how draws use the destination; they frame the copy on both
// sides, so they must cover every use that draws make of that buffer.
void VulkanBuffers::copyBuffer(VkBuffer source, VkBuffer destination, VkDeviceSize size,
                               VkPipelineStageFlags readerStage, VkAccessFlags readerAccess) const
{
    VulkanCommands& commands = *renderer->commands;
    VkCommandBuffer commandBuffer = commands.beginOneShotCommands();

    VkBufferMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER;
    // Ignored on both sides means that no queue family ownership changes hands.
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.buffer = destination;
    barrier.offset = 0;
    barrier.size = size;

    // Earlier draws finish reading the destination before the copy overwrites it ...
    barrier.srcAccessMask = 0;
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    // Earlier draws only read the buffer, so there are no writes to make available: waiting for
    // readerStage is enough, and the source access stays 0.
    vkCmdPipelineBarrier(commandBuffer, readerStage, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 1, &barrier, 0,
                         nullptr);

    const VkBufferCopy region{0, 0, size};
    vkCmdCopyBuffer(commandBuffer, source, destination, 1, &region);

    // ... and later draws see what it wrote.
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = readerAccess;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT, readerStage, 0, 0, nullptr, 1, &barrier, 0,
                         nullptr);

    // The source is a staging buffer local to uploadList, so the copy has to be finished by the
    // time this returns.
    commands.endOneShotCommands(commandBuffer);
}

// Replaces buffer and memory with a device-local copy of the list. The list must not be empty,
// because Vulkan allows no buffer of size 0.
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

    // The previous buffer is given up here, so no frame in flight may still be reading it;
    // rebuildGeometry and prepareShading wait for the frames before they upload.
    buffer.bind(device, &vkDestroyBuffer);
    memory.bind(device, &vkFreeMemory);
    createBuffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT | usage, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, buffer, memory);

    void* mapped = nullptr;
    checkVulkan(vkMapMemory(device, stagingMemory, 0, size, 0, &mapped), "vkMapMemory");
    // The memory is host-coherent, so no flush is needed, and submitting the copy afterwards makes
    // these bytes visible to the device.
    std::memcpy(mapped, list.data(), static_cast<std::size_t>(size));
    vkUnmapMemory(device, stagingMemory);

    // The vertex input stage fetches indices as well as vertex attributes, so one stage serves
    // both kinds of list and only the access differs.
    copyBuffer(stagingBuffer, buffer, size, VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, readerAccess);
}

template <typename Element>
void VulkanBuffers::uploadLists(const std::array<std::vector<Element>, 2>& lists, VkBufferUsageFlags usage,
                                VkAccessFlags readerAccess, std::array<VulkanHandle<VkBuffer>, 2>& buffers,
                                std::array<VulkanHandle<VkDeviceMemory>, 2>& memory)
{
    // Without a control net only the surface is uploaded; slot 1 keeps its previous buffer.
    const std::size_t listCount = lists[1].empty() ? 1 : 2;
    // Index i pairs a list with its buffer and its memory: 0 for the surface, 1 for the control
    // net.
    for (std::size_t i = 0; i < listCount; ++i) {
        uploadList(lists[i], usage, readerAccess, buffers[i], memory[i]);
    }
}

// Uploads whatever vertexLists holds, so the renderer assigns the new generation's lists before
// calling this.
void VulkanBuffers::createVertexBuffers()
{
    uploadLists(vertexLists, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT, vertexBuffers,
                vertexBufferMemory);
}

// Kept apart from the vertex buffers because the renderer fills shadingVertices and calls this
// only when the surface mode is not Lit.
void VulkanBuffers::createShadingBuffer()
{
    uploadList(shadingVertices, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT, shadingBuffer,
               shadingBufferMemory);
}

// Called for each new geometry, but the lighter list is built and uploaded once; its buffer handle
// being set marks that as done.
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

// Each frame in flight has its own block, so the host can write one frame's matrices while the
// device still reads another's. Runs after createFrames, which provides the frames.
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
        // The mapping is left open, so later frames write through this pointer without mapping
        // again; coherent memory spares them the flush.
        frame.mappedUniform = static_cast<UniformBlock*>(mapped);
    }
}

// One buffer per frame holds a whole OverlayBlock. It carries both usages because the block mixes
// vertex and instance data with the line indices.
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
        // The contents are undefined until OverlayBlock::write fills them, so only what its counts
        // cover may be drawn.
        frame.mappedOverlay = static_cast<OverlayBlock*>(mapped);
    }
}

// Runs before the graphics pipelines are created. The binding numbers, types and stages must agree
// with the shaders and with the writes in createDescriptorSets.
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

// Sized exactly for createDescriptorSets: one set per frame in flight, each with one descriptor of
// either type. With two frames that is two sets, two uniform buffers and two samplers, and no
// spare, so another set or binding needs a larger pool.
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

// The sets differ only in their uniform buffer; all share the one texture. The texture's view and
// sampler and the frames' uniform buffers must already exist, since their handles are copied into
// the sets here.
void VulkanBuffers::createDescriptorSets()
{
    const VulkanHandle<VkDevice>& device = renderer->device->device;
    const VkDescriptorSetLayout layout = descriptorSetLayout;
    const VulkanTexture& texture = *renderer->texture;
    // This names the layout the image must be in whenever a draw samples it; it does not move the
    // image there.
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
        // Vulkan reads the writes and the infos they point to during the call, so locals suffice.
        // A set must not be updated while submitted commands use it, which holds here as the sets
        // were just allocated.
        vkUpdateDescriptorSets(device, 2, writes, 0, nullptr);
    }
}

OrbitCamera VulkanBuffers::camera() const
{
    return {rotationY, rotationZ, eyeScale};
}

// The counterpart of camera(): both must carry the same values, or a change made to the copy is
// lost when it is stored.
void VulkanBuffers::holdCamera(const OrbitCamera& camera)
{
    rotationY = camera.rotationY;
    rotationZ = camera.rotationZ;
    eyeScale = camera.eyeScale;
}

void VulkanBuffers::moveView(const ViewInput& input)
{
    OrbitCamera moved = camera();
    moved.move(input);
    holdCamera(moved);
}

// Advances the camera only; the matrices reach a frame through writeTransforms. The angle grows
// with elapsed time, so the speed does not depend on the frame rate: half a second turns by half
// of kTurnRate. directionCode is cast unchecked and must be a TurnDirection value.
void VulkanBuffers::updateTransforms(float elapsedSeconds, int directionCode)
{
    // Before initRenderer there is no panel, which counts as not rotating.
    const bool rotateEnabled = renderer->panel != nullptr && renderer->panel->rotateEnabled();
    OrbitCamera turned = camera();
    turned.turn(OrbitCamera::kTurnRate * elapsedSeconds, static_cast<TurnDirection>(directionCode), rotateEnabled);
    holdCamera(turned);
}

// Takes the swapchain's extent at each call, so the projection follows a resize. The block given
// must not be one that a frame in flight still reads.
void VulkanBuffers::writeTransforms(UniformBlock& block) const
{
    const VkExtent2D extent = renderer->swapchain->swapChainExtent;
    const ViewMatrices matrices = camera().matrices(extent.width, extent.height);
    block.model = matrices.model;
    block.view = matrices.view;
    block.proj = matrices.proj;
}
