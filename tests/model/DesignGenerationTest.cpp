#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/DesignGeneration.h"
#include "model/ModelConsole.h"
#include "model/TeapotMeshGenerator.h"

namespace {

struct Design {
    const char* name;
    std::function<void(TeapotProperties&)> change;
};

// Every kind of console output a generation has: none but the blank lines, the construction's
// lines, the continuity report, and a mesh without the net.
const Design kDesigns[] = {
    {"Default", [](TeapotProperties&) {}},
    {"Original", [](TeapotProperties& r) { r.showOriginal.store(true); }},
    {"C2Verified",
     [](TeapotProperties& r) {
         setAllParts(r, C2, TopDown);
         r.verifyContinuity.store(true);
         r.verifyClass.store(static_cast<int32_t>(C2));
     }},
    {"C0CenterWithoutNet",
     [](TeapotProperties& r) {
         setAllParts(r, C0, Center);
         r.showControlPoints.store(false);
     }},
};

// What the generator prints and fills for the shared record holding the design.
struct Reference {
    VertexLists vertexLists;
    IndexLists indexLists;
    std::vector<Vertex> patchPoints;
    std::string console;
};

Reference referenceOf(const TeapotProperties& record)
{
    TeapotProperties::instance()->copyFrom(record);
    Reference reference;
    {
        const ConsoleCapture capture;
        generateTeapotMesh(reference.vertexLists, reference.indexLists, reference.patchPoints);
        reference.console = capture.text();
    }
    TeapotProperties::instance()->copyFrom(TeapotProperties{});
    return reference;
}

void expectSameMesh(const DesignGeneration& generation, const Reference& reference)
{
    for (std::size_t list : {kSurfaceList, kControlNetList}) {
        EXPECT_TRUE(sameVertices(generation.vertexLists[list], reference.vertexLists[list])) << "vertex list " << list;
        EXPECT_EQ(generation.indexLists[list], reference.indexLists[list]) << "index list " << list;
    }
    EXPECT_TRUE(sameVertices(generation.patchPoints, reference.patchPoints));
}

// A printed generation writes the generator's console lines once, byte for byte, and keeps them; a
// silent one keeps the same lines and writes none. Both hold the generator's mesh and points.
TEST(DesignGeneration, KeepsTheGeneratorsLinesAndPrintsThemOnceWhenAsked)
{
    for (const Design& design : kDesigns) {
        SCOPED_TRACE(design.name);
        TeapotProperties record;
        design.change(record);
        const Reference reference = referenceOf(record);
        ASSERT_FALSE(reference.console.empty());

        const ConsoleCapture printedConsole;
        const DesignGeneration printed = DesignGeneration::printed(record);
        EXPECT_EQ(printedConsole.text(), reference.console);
        EXPECT_EQ(printed.consoleLines, reference.console);
        expectSameMesh(printed, reference);

        const ConsoleCapture silentConsole;
        const DesignGeneration silent = DesignGeneration::of(record);
        EXPECT_EQ(silentConsole.text(), "");
        EXPECT_EQ(silent.consoleLines, reference.console);
        expectSameMesh(silent, reference);
    }
}

// The lines of a printed generation go where the model console points, as every generation's do.
TEST(DesignGeneration, PrintsToTheModelConsole)
{
    std::ostringstream elsewhere;
    const ConsoleCapture standardOutput;
    {
        const ModelConsole::Redirect redirect(&elsewhere);
        DesignGeneration::printed(TeapotProperties{});
    }
    EXPECT_EQ(standardOutput.text(), "");
    EXPECT_EQ(elsewhere.str(), DesignGeneration::of(TeapotProperties{}).consoleLines);
}

double gridParameter(uint32_t k) { return k / 19.0; }

// The generation's exact evaluator gives the analysis's own samples at the grid's parameters,
// degenerate ones (the knob's apex) included, and the surface between them.
TEST(DesignGeneration, ExactSamplesAreTheAnalysisOwnAnywhereInAPatch)
{
    TeapotProperties record;
    kDesigns[2].change(record);
    const DesignGeneration generation = DesignGeneration::of(record);
    const SurfaceAnalysis& analysis = generation.analysis();
    ASSERT_EQ(analysis.samples.size(), kSurfaceVertexCount + 1);
    for (uint32_t patch : {0u, kHandleFirstPatch, kSpoutFirstPatch + 2, kLidFirstPatch}) {
        SCOPED_TRACE(patch);
        int degenerate = 0;
        for (uint32_t r = 0; r < kGridSize; ++r) {
            for (uint32_t c = 0; c < kGridSize; ++c) {
                const SurfaceSample exact = generation.sampleAt(patch, gridParameter(r), gridParameter(c));
                const SurfaceSample& sample = analysis.samples[kVerticesPerPatch * patch + kGridSize * r + c];
                ASSERT_EQ(exact.position, sample.position) << r << ", " << c;
                ASSERT_EQ(exact.normal, sample.normal) << r << ", " << c;
                ASSERT_EQ(exact.mean, sample.mean) << r << ", " << c;
                ASSERT_EQ(exact.gaussian, sample.gaussian) << r << ", " << c;
                ASSERT_EQ(exact.degenerate, sample.degenerate) << r << ", " << c;
                degenerate += sample.degenerate ? 1 : 0;
            }
        }
        if (patch == kLidFirstPatch) {
            EXPECT_GT(degenerate, 0) << "the knob's apex row is collapsed";
        }
    }

    // Between the grid's samples: the patch as the mesh's own evaluation (in float) places it.
    constexpr uint32_t kHalves = 3;
    const std::vector<Vertex> halves = samplePatches(generation.patchPoints, kHalves);
    for (std::size_t patch = 0; patch < kPatchCount; ++patch) {
        const Vertex& middle = halves[kHalves * kHalves * patch + kHalves + 1];
        const SurfaceSample exact = generation.sampleAt(patch, 0.5, 0.5);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(exact.position[axis], middle.pos[axis], 1e-5) << "patch " << patch << " axis " << axis;
        }
    }
    EXPECT_THROW(generation.sampleAt(kPatchCount, 0.5, 0.5), std::invalid_argument);
}

} // namespace
