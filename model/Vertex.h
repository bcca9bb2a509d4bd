#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// One vertex as the GPU reads it (binding 0, stride 32): the layout is part of the pipeline's
// vertex input description and of the dump files, so it is pinned down below.
struct Vertex {
    std::array<float, 3> pos;
    std::array<float, 3> color;
    std::array<float, 2> texCoord;
};

static_assert(sizeof(Vertex) == 32, "Vertex must be 32 bytes without padding");
static_assert(offsetof(Vertex, pos) == 0, "Vertex::pos must be at byte 0");
static_assert(offsetof(Vertex, color) == 12, "Vertex::color must be at byte 12");
static_assert(offsetof(Vertex, texCoord) == 24, "Vertex::texCoord must be at byte 24");
static_assert(std::is_trivially_copyable_v<Vertex>, "Vertex is copied into GPU memory as bytes");
static_assert(std::is_standard_layout_v<Vertex>, "Vertex offsets must be well defined");

// Ends one line strip of the control net (primitive restart).
constexpr uint32_t kRestartIndex = 0xFFFFFFFFu;

// List 0 is the surface (triangle list), list 1 the control net (line strips, empty when hidden).
constexpr std::size_t kSurfaceList = 0;
constexpr std::size_t kControlNetList = 1;

using VertexLists = std::array<std::vector<Vertex>, 2>;
using IndexLists = std::array<std::vector<uint32_t>, 2>;
