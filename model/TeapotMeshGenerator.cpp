/*
 * Builds the vertex and index lists that draw the teapot from a property record. A full generation
 * copies the control point table, lets constructShape fill the surface vertices and the patch
 * points, and reports continuity if asked; it then builds the indices, closes the bottom and moves
 * the results into the caller's lists. The entry points differ in which record they read, where
 * console lines go and whether the patch points are handed out. The lighter index list is built
 * separately and refers to the same vertices, so it fits only a surface of kGridSize samples per
 * edge.
 */
#include "model/TeapotMeshGenerator.h"

#include <array>
#include <ostream>
#include <memory>
#include <vector>

#include "model/ContinuityReport.h"
#include "model/ModelConsole.h"
#include "model/PatchTables.h"
#include "model/ShapeConstruction.h"
#include "model/SurfaceSampling.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"

namespace {

// 15 segments as index pairs plus the restart index make 31 per patch, so 868 for the 28 patches.
constexpr std::size_t kStripIndicesPerPatch = (kPointsPerPatch - 1) * 2 + 1;
constexpr std::size_t kControlNetIndexCount = kPatchCount * kStripIndicesPerPatch;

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
            // Each inner point is stored twice, as the end of one segment and the start of the
            // next; in a strip the repeat adds only a zero-length segment.
            indices[next++] = base + k + 1;
        }
        indices[next++] = kRestartIndex;
    }
    return indices;
}

} // namespace

namespace {

// The generation; the points the surface was evaluated from are copied out only when asked for.
void generate(const TeapotProperties& record, VertexLists& vertexLists, IndexLists& indexLists,
              std::vector<Vertex>* patchPoints)
{
    std::vector<Vertex> controlPoints(controlPointTable.begin(), controlPointTable.end());
    std::vector<Vertex> surfaceVertices;
    surfaceVertices.reserve(kSurfaceVertexCount + 1); // room for the bottom centre
    surfaceVertices.resize(kSurfaceVertexCount);
    std::vector<Vertex> controlVertices(kControlVertexCount, Vertex{});

    std::ostream& console = ModelConsole::stream();
    console << std::endl;
    constructShape(record, controlPoints, surfaceVertices, controlVertices);
    console << std::endl;
    if (record.verifyContinuity.load()) {
        reportContinuity(record.verifyClass.load(), controlPoints, patchIndices);
    }

    std::vector<uint32_t> surfaceIndices = SurfaceSampling::gridIndices(SurfaceSampling::allLines(kGridSize), kGridSize);
    std::vector<Vertex> evaluatedFrom;
    if (patchPoints != nullptr) {
        // Copied here because the next step either recolours this list or empties it.
        evaluatedFrom = controlVertices;
    }
    std::vector<uint32_t> controlNetIndices;
    if (record.showControlPoints.load()) {
        colourControlNet(controlVertices);
        controlNetIndices = buildControlNetIndices();
    } else {
        // Hidden points leave both control net lists empty, which also removes a net left by an
        // earlier generation.
        controlVertices.clear();
    }
    // Needs the finished bottom rows; the capacity reserved above spares a reallocation for the
    // extra vertex.
    SurfaceSampling::closeBottom(surfaceVertices, surfaceIndices, kGridSize);

    // Replaced only now, so that a failure above leaves the previous mesh in place.
    vertexLists[kControlNetList] = std::move(controlVertices);
    indexLists[kControlNetList] = std::move(controlNetIndices);
    vertexLists[kSurfaceList] = std::move(surfaceVertices);
    indexLists[kSurfaceList] = std::move(surfaceIndices);
    if (patchPoints != nullptr) {
        *patchPoints = std::move(evaluatedFrom);
    }
}

} // namespace

void generateTeapotMesh(VertexLists& vertexLists, IndexLists& indexLists)
{
    // One shared reference for the whole generation.
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    generate(*properties, vertexLists, indexLists, nullptr);
}

void generateTeapotMesh(VertexLists& vertexLists, IndexLists& indexLists, std::vector<Vertex>& patchPoints)
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    generate(*properties, vertexLists, indexLists, &patchPoints);
}

void generateTeapotMesh(const TeapotProperties& record, VertexLists& vertexLists, IndexLists& indexLists,
                        std::vector<Vertex>* patchPoints, std::ostream* console)
{
    // A named local, so the redirection lasts until generate returns; a temporary would end with
    // its own statement.
    const ModelConsole::Redirect lines(console);
    generate(record, vertexLists, indexLists, patchPoints);
}

DesignGeneration generateSilently()
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    return DesignGeneration::of(*properties);
}

std::vector<Vertex> constructPatchPoints(const TeapotProperties& record)
{
    const ModelConsole::Redirect silent(nullptr);
    std::vector<Vertex> controlPoints(controlPointTable.begin(), controlPointTable.end());
    // Scratch space, dropped on return: constructShape takes a surface list too, and
    // tessellatePatches rejects one shorter than this.
    std::vector<Vertex> surfaceVertices(kSurfaceVertexCount);
    std::vector<Vertex> patchPoints(kControlVertexCount, Vertex{});
    constructShape(record, controlPoints, surfaceVertices, patchPoints);
    return patchPoints;
}

// The last step is shorter, 16 to 19, since 19 is not a multiple of 4. The list is filled during
// static initialisation, so initialisers in other source files cannot count on it.
const std::vector<uint32_t> kLighterGridLines{0, 4, 8, 12, 16, kGridSize - 1};

std::vector<uint32_t> buildLighterSurfaceIndices()
{
    // 5 x 5 cells in 28 patches give 4,200 indices; the capacity gridIndices reserves for the full
    // fan also holds this smaller one.
    std::vector<uint32_t> indices = SurfaceSampling::gridIndices(kLighterGridLines, kGridSize);
    // The bottom closes on the kept columns of the bottom row, so its rim is exactly the patches' edge.
    const uint32_t centre = SurfaceSampling::bottomCentreIndex(kGridSize);
    for (uint32_t q = kBottomFirstPatch; q < kBottomPatchEnd; ++q) {
        const uint32_t rowStart = bottomRowStart(q, kGridSize);
        for (std::size_t i = 0; i + 1 < kLighterGridLines.size(); ++i) {
            const uint32_t from = rowStart + kLighterGridLines[i], to = rowStart + kLighterGridLines[i + 1];
            // One triangle per kept segment, wound like those of closeBottom, which covers inner
            // segments twice.
            for (uint32_t index : {from, to, centre}) {
                indices.push_back(index);
            }
        }
    }
    return indices;
}
