#pragma once

#include "edit/OrbitCamera.h"
#include "model/ShadingVertex.h"
#include "model/Vertex.h"
#include "render/UniformBlock.h"
#include "render/VulkanHandle.h"

#include <array>

class Renderer;

// The mesh on both sides (lists in memory, device-local buffers), the view's turning angles and the
// uniform blocks of the frames in flight, and the descriptor objects that hand a block and the
// texture to the shaders.
class VulkanBuffers {
public:
    explicit VulkanBuffers(Renderer* renderer);

    void createDescriptorSetLayout();
    // The surface's and the net's vertices.
    void createVertexBuffers();
    // The surface's shading vertices, which only the analysis modes read.
    void createShadingBuffer();
    void createIndexBuffers();
    // A persistently mapped uniform block per frame in flight.
    void createUniformBuffers();
    // A persistently mapped view overlay per frame in flight: handles and highlighted lines.
    void createOverlayBuffers();
    void createDescriptorPool();
    // A descriptor set per frame in flight: its own uniform block, the shared texture.
    void createDescriptorSets();

    // Turns the view by the elapsed seconds in the direction asked for.
    void updateTransforms(float elapsedSeconds, int directionCode);
    // The matrices of the current view for the current swapchain extent, into a frame's block.
    void writeTransforms(UniformBlock& block) const;
    // Applies the mouse input of one frame to the angles and the eye; the next update uploads them.
    void moveView(const ViewInput& input);

    void createBuffer(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags properties,
                      VulkanHandle<VkBuffer>& buffer, VulkanHandle<VkDeviceMemory>& memory) const;
    // Copies on the GPU, ordered after earlier reads at readerStage and before later ones.
    void copyBuffer(VkBuffer source, VkBuffer destination, VkDeviceSize size, VkPipelineStageFlags readerStage,
                    VkAccessFlags readerAccess) const;

    // The camera of the angles and the eye below, which drawing and picking share.
    OrbitCamera camera() const;

    float rotationY = 0.0f;
    float rotationZ = 0.0f;
    // The eye's distance from the centre as a multiple of the start distance.
    float eyeScale = ViewMotion::kStartEyeScale;
    VertexLists vertexLists;
    IndexLists indexLists;
    // Beside the surface's vertices, one each: what the analysis modes colour it by.
    std::vector<ShadingVertex> shadingVertices;
    Renderer* renderer;
    std::array<VulkanHandle<VkBuffer>, 2> vertexBuffers;
    std::array<VulkanHandle<VkDeviceMemory>, 2> vertexBufferMemory;
    VulkanHandle<VkBuffer> shadingBuffer;
    VulkanHandle<VkDeviceMemory> shadingBufferMemory;
    std::array<VulkanHandle<VkBuffer>, 2> indexBuffers;
    std::array<VulkanHandle<VkDeviceMemory>, 2> indexBufferMemory;
    // The surface's lighter index list, drawn while the view moves.
    std::vector<uint32_t> lighterSurfaceIndices;
    VulkanHandle<VkBuffer> lighterSurfaceIndexBuffer;
    VulkanHandle<VkDeviceMemory> lighterSurfaceIndexMemory;
    VulkanHandle<VkDescriptorSetLayout> descriptorSetLayout;
    VulkanHandle<VkDescriptorPool> descriptorPool;

private:
    // The angles and the eye of the camera as it turned or moved.
    void holdCamera(const OrbitCamera& camera);
    template <typename Element>
    void uploadList(const std::vector<Element>& list, VkBufferUsageFlags usage, VkAccessFlags readerAccess,
                    VulkanHandle<VkBuffer>& buffer, VulkanHandle<VkDeviceMemory>& memory);
    template <typename Element>
    void uploadLists(const std::array<std::vector<Element>, 2>& lists, VkBufferUsageFlags usage,
                     VkAccessFlags readerAccess, std::array<VulkanHandle<VkBuffer>, 2>& buffers,
                     std::array<VulkanHandle<VkDeviceMemory>, 2>& memory);
};
