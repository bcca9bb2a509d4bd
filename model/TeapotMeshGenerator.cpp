#include "model/TeapotMeshGenerator.h"

#include <array>
#include <iostream>
#include <memory>
#include <vector>

#include "model/ContinuityReport.h"
#include "model/PatchTables.h"
#include "model/ShapeConstruction.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"

namespace {

constexpr uint32_t kQuadsPerRow = kGridSize - 1;
constexpr std::size_t kPatchTriangleIndexCount = kPatchCount * kQuadsPerRow * kQuadsPerRow * 6;

// The bottom ring (patches 8-11) leaves the teapot open below; its last grid row is closed by
// a fan around the mean of that row.
constexpr uint32_t kBottomFirstPatch = 8;
constexpr uint32_t kBottomPatchEnd = 12;
constexpr uint32_t kBottomRowStart = (kGridSize - 1) * kGridSize;

// Index of the first vertex of a patch's last grid row, the row the bottom closes on.
constexpr uint32_t bottomRowStart(uint32_t patch)
{
    return kVerticesPerPatch * patch + kBottomRowStart;
}
constexpr uint32_t kBottomCentreIndex = static_cast<uint32_t>(kSurfaceVertexCount);
constexpr std::size_t kBottomRowVertexCount = (kBottomPatchEnd - kBottomFirstPatch) * kGridSize;
constexpr std::size_t kBottomFanIndexCount = (kBottomPatchEnd - kBottomFirstPatch) * (kGridSize - 2) * 6;

constexpr std::size_t kStripIndicesPerPatch = (kPointsPerPatch - 1) * 2 + 1;
constexpr std::size_t kControlNetIndexCount = kPatchCount * kStripIndicesPerPatch;

// The grid lines the lighter surface keeps: every fourth one, and the last (the patch's edge).
constexpr std::array<uint32_t, 6> kLighterGridLines{0, 4, 8, 12, 16, kGridSize - 1};

// Two triangles per cell between consecutive grid lines: (r, c)-(r, c+1)-(r+1, c+1) and
// (r+1, c+1)-(r+1, c)-(r, c), with r+1 and c+1 the next lines.
template <std::size_t LineCount>
std::vector<uint32_t> buildGridIndices(const std::array<uint32_t, LineCount>& lines)
{
    constexpr std::size_t kCells = (LineCount - 1) * (LineCount - 1);
    std::vector<uint32_t> indices;
    indices.reserve(kPatchCount * kCells * 6);
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        for (std::size_t r = 0; r + 1 < LineCount; ++r) {
            for (std::size_t c = 0; c + 1 < LineCount; ++c) {
                const auto at = [p](uint32_t row, uint32_t column) { return kVerticesPerPatch * p + kGridSize * row + column; };
                const uint32_t r0 = lines[r], r1 = lines[r + 1], c0 = lines[c], c1 = lines[c + 1];
                for (uint32_t index : {at(r0, c0), at(r0, c1), at(r1, c1), at(r1, c1), at(r1, c0), at(r0, c0)}) {
                    indices.push_back(index);
                }
            }
        }
    }
    return indices;
}

std::array<uint32_t, kGridSize> allGridLines()
{
    std::array<uint32_t, kGridSize> lines{};
    for (uint32_t i = 0; i < kGridSize; ++i) {
        lines[i] = i;
    }
    return lines;
}

std::vector<uint32_t> buildSurfaceIndices()
{
    return buildGridIndices(allGridLines());
}

Vertex bottomCentre(const std::vector<Vertex>& surfaceVertices)
{
    std::array<float, 3> pos{0.0f, 0.0f, 0.0f};
    std::array<float, 3> color{0.0f, 0.0f, 0.0f};
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        for (uint32_t c = 0; c < kGridSize; ++c) {
            const Vertex& vertex = surfaceVertices[bottomRowStart(q) + c];
            for (std::size_t k = 0; k < 3; ++k) {
                pos[k] += vertex.pos[k];
                color[k] += vertex.color[k];
            }
        }
    }
    const float count = static_cast<float>(kBottomRowVertexCount);
    for (std::size_t k = 0; k < 3; ++k) {
        pos[k] /= count;
        color[k] /= count;
    }
    return Vertex{pos, color, {0.0f, 0.0f}};
}

// Each inner vertex X of a bottom row adds the triangles over both of its segments, so inner
// segments are covered twice and the first and last segment of each patch once.
void appendBottomFan(std::vector<Vertex>& surfaceVertices, std::vector<uint32_t>& surfaceIndices)
{
    surfaceVertices.push_back(bottomCentre(surfaceVertices));
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        const uint32_t rowStart = bottomRowStart(q);
        for (uint32_t x = rowStart + 1; x < rowStart + kGridSize - 1; ++x) {
            for (uint32_t index : {x - 1, x, kBottomCentreIndex, kBottomCentreIndex, x, x + 1}) {
                surfaceIndices.push_back(index);
            }
        }
    }
}

void colourControlNet(std::vector<Vertex>& controlVertices)
{
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        const float shade = patchShade(p);
        for (std::size_t k = 0; k < kPointsPerPatch; ++k) {
            controlVertices[kPointsPerPatch * p + k].color = {shade, 0.0f, kPatchBlue};
        }
    }
}

// One line strip per patch through its 16 points in table order, ended by a restart index.
std::vector<uint32_t> buildControlNetIndices()
{
    std::vector<uint32_t> indices(kControlNetIndexCount);
    std::size_t next = 0;
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        const uint32_t base = static_cast<uint32_t>(kPointsPerPatch) * p;
        for (uint32_t k = 0; k + 1 < kPointsPerPatch; ++k) {
            indices[next++] = base + k;
            indices[next++] = base + k + 1;
        }
        indices[next++] = kRestartIndex;
    }
    return indices;
}

} // namespace

void generateTeapotMesh(VertexLists& vertexLists, IndexLists& indexLists)
{
    // One shared reference for the whole generation.
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();

    std::vector<Vertex> controlPoints(controlPointTable.begin(), controlPointTable.end());
    std::vector<Vertex> surfaceVertices;
    surfaceVertices.reserve(kSurfaceVertexCount + 1); // room for the bottom centre
    surfaceVertices.resize(kSurfaceVertexCount);
    std::vector<Vertex> controlVertices(kControlVertexCount, Vertex{});

    std::cout << std::endl;
    constructShape(*properties, controlPoints, surfaceVertices, controlVertices);
    std::cout << std::endl;
    if (properties->verifyContinuity.load()) {
        reportContinuity(properties->verifyClass.load(), controlPoints, patchIndices);
    }

    std::vector<uint32_t> surfaceIndices = buildSurfaceIndices();
    std::vector<uint32_t> controlNetIndices;
    if (properties->showControlPoints.load()) {
        colourControlNet(controlVertices);
        controlNetIndices = buildControlNetIndices();
    } else {
        controlVertices.clear();
    }
    surfaceIndices.reserve(kPatchTriangleIndexCount + kBottomFanIndexCount);
    appendBottomFan(surfaceVertices, surfaceIndices);

    // Replaced only now, so that a failure above leaves the previous mesh in place.
    vertexLists[kControlNetList] = std::move(controlVertices);
    indexLists[kControlNetList] = std::move(controlNetIndices);
    vertexLists[kSurfaceList] = std::move(surfaceVertices);
    indexLists[kSurfaceList] = std::move(surfaceIndices);
}

namespace {

// Keeps the console to the rebuilds of the view while it lives.
class SilentConsole {
public:
    SilentConsole() : saved(std::cout.rdbuf(nullptr)) {}
    ~SilentConsole()
    {
        std::cout.rdbuf(saved);
        std::cout.clear();
    }
    SilentConsole(const SilentConsole&) = delete;
    SilentConsole& operator=(const SilentConsole&) = delete;

private:
    std::streambuf* saved;
};

} // namespace

void generateSurface(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices)
{
    VertexLists vertexLists;
    IndexLists indexLists;
    {
        const SilentConsole silent;
        generateTeapotMesh(vertexLists, indexLists);
    }
    vertices = std::move(vertexLists[kSurfaceList]);
    indices = std::move(indexLists[kSurfaceList]);
}

std::vector<uint32_t> buildLighterSurfaceIndices()
{
    std::vector<uint32_t> indices = buildGridIndices(kLighterGridLines);
    // The bottom closes on the kept columns of the bottom row, so its rim is exactly the patches' edge.
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        const uint32_t rowStart = bottomRowStart(q);
        for (std::size_t i = 0; i + 1 < kLighterGridLines.size(); ++i) {
            const uint32_t from = rowStart + kLighterGridLines[i], to = rowStart + kLighterGridLines[i + 1];
            for (uint32_t index : {from, to, kBottomCentreIndex}) {
                indices.push_back(index);
            }
        }
    }
    return indices;
}
