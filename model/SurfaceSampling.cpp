/*
 * Turns the patch points into an indexed triangle surface with its bottom closed. Sampling
 * evaluates the vertices, joins neighbouring grid lines into triangles and then adds one centre
 * vertex with a fan around it. That order matters: the centre is averaged from vertices already
 * evaluated, and its index is computed from the density alone, so it is right only when exactly
 * the patch vertices precede it. The index builders read no vertices, so they also serve grids
 * evaluated elsewhere at the same density.
 */
#include "model/SurfaceSampling.h"

#include <array>
#include <stdexcept>
#include <string>

#include "model/PatchTables.h"
#include "model/Tessellation.h"

namespace {

constexpr uint32_t kBottomPatchCount = kBottomPatchEnd - kBottomFirstPatch;
constexpr std::size_t kIndicesPerCell = 6;

uint32_t verticesPerPatch(uint32_t density)
{
    return density * density;
}

Vertex bottomCentre(const std::vector<Vertex>& vertices, uint32_t density)
{
    std::array<float, 3> pos{0.0f, 0.0f, 0.0f};
    std::array<float, 3> color{0.0f, 0.0f, 0.0f};
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        for (uint32_t c = 0; c < density; ++c) {
            const Vertex& vertex = vertices[bottomRowStart(q, density) + c];
            for (std::size_t k = 0; k < 3; ++k) {
                pos[k] += vertex.pos[k];
                color[k] += vertex.color[k];
            }
        }
    }
    const float count = static_cast<float>(kBottomPatchCount * density);
    for (std::size_t k = 0; k < 3; ++k) {
        pos[k] /= count;
        color[k] /= count;
    }
    return Vertex{pos, color, {0.0f, 0.0f}};
}

void appendTriangle(std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c)
{
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

} // namespace

SurfaceSampling::Surface SurfaceSampling::sample(const std::vector<Vertex>& patchPoints, uint32_t density)
{
    // Tested before allLines, because gridIndices subtracts one from the line count and an empty
    // list would make that wrap round.
    if (density < kMinDensity || density > kMaxDensity) {
        throw std::invalid_argument("the density must be from " + std::to_string(kMinDensity) + " to " +
                                    std::to_string(kMaxDensity));
    }
    Surface surface{samplePatches(patchPoints, density), gridIndices(allLines(density), density)};
    closeBottom(surface.vertices, surface.indices, density);
    return surface;
}

// Expects at least one line, each below the density. At density 20 with every line this gives 28 *
// 19 * 19 * 6 = 60,648 indices.
std::vector<uint32_t> SurfaceSampling::gridIndices(const std::vector<uint32_t>& lines, uint32_t density)
{
    const std::size_t cells = (lines.size() - 1) * (lines.size() - 1);
    const std::size_t gridCount = kPatchCount * cells * kIndicesPerCell;
    std::vector<uint32_t> indices;
    indices.reserve(gridCount + bottomFanIndexCount(density)); // the fan follows
    indices.resize(gridCount);
    // Written through a pointer without bounds checks: the loops must store exactly gridCount
    // values, and the vector must not grow meanwhile.
    uint32_t* next = indices.data();
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        const uint32_t patchStart = verticesPerPatch(density) * p;
        for (std::size_t r = 0; r + 1 < lines.size(); ++r) {
            const uint32_t row0 = patchStart + density * lines[r], row1 = patchStart + density * lines[r + 1];
            for (std::size_t c = 0; c + 1 < lines.size(); ++c) {
                const uint32_t c0 = lines[c], c1 = lines[c + 1];
                for (const uint32_t index : {row0 + c0, row0 + c1, row1 + c1, row1 + c1, row1 + c0, row0 + c0}) {
                    *next++ = index;
                }
            }
        }
    }
    return indices;
}

std::vector<uint32_t> SurfaceSampling::allLines(uint32_t density)
{
    std::vector<uint32_t> lines(density);
    for (uint32_t i = 0; i < density; ++i) {
        lines[i] = i;
    }
    return lines;
}

uint32_t SurfaceSampling::bottomCentreIndex(uint32_t density)
{
    return static_cast<uint32_t>(kPatchCount) * verticesPerPatch(density);
}

std::size_t SurfaceSampling::bottomFanIndexCount(uint32_t density)
{
    // Density 20 gives 18 inner vertices and so 108 indices per patch; density 2 gives none and a
    // single triangle of 3. The test also keeps the unsigned subtraction from wrapping.
    const std::size_t innerVertices = density > 2 ? density - 2 : 0;
    const std::size_t perPatch = innerVertices > 0 ? innerVertices * kIndicesPerCell : 3;
    return kBottomPatchCount * perPatch;
}

// Each inner vertex X of a bottom row adds the triangles over both of its segments, so inner
// segments are covered twice and the first and last segment of each patch once. A row of two
// samples has no inner vertex: its one segment gets its triangle through the two corners.
void SurfaceSampling::closeBottom(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices, uint32_t density)
{
    // This is the index of the vertex pushed next, provided the list holds exactly the patch
    // vertices; a second call would append a centre that the fan does not use.
    const uint32_t centre = bottomCentreIndex(density);
    vertices.push_back(bottomCentre(vertices, density));
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        const uint32_t rowStart = bottomRowStart(q, density);
        if (density == kMinDensity) {
            appendTriangle(indices, rowStart, rowStart + 1, centre);
            continue;
        }
        for (uint32_t x = rowStart + 1; x < rowStart + density - 1; ++x) {
            // Both triangles run along the row in the same direction, so their winding agrees.
            appendTriangle(indices, x - 1, x, centre);
            appendTriangle(indices, centre, x, x + 1);
        }
    }
}
