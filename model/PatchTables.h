#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/Vertex.h"

constexpr std::size_t kControlPointCount = 292;
constexpr std::size_t kPatchCount = 28;
constexpr std::size_t kPointsPerPatch = 16;
constexpr std::size_t kPatchIndexCount = kPatchCount * kPointsPerPatch;

// First patch of each part and one past the last; the parts are built in this order.
constexpr uint32_t kBodyFirstPatch = 0;
constexpr uint32_t kHandleFirstPatch = 12;
constexpr uint32_t kSpoutFirstPatch = 16;
constexpr uint32_t kLidFirstPatch = 20;
constexpr uint32_t kPatchEnd = 28;

using ControlPointTable = std::array<Vertex, kControlPointCount>;
using PatchIndexTable = std::array<uint32_t, kPatchIndexCount>;

// The built-in teapot: point n is element n - 1, coloured white, texture coordinates zero.
extern const ControlPointTable controlPointTable;

// 28 bicubic patches of 16 one-based point numbers each; row r, column c of patch p is
// entry 16p + 4r + c. Each row runs around the part, the rows follow each other along it.
extern const PatchIndexTable patchIndices;
