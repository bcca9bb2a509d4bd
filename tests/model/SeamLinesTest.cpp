#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ConstructionTestSupport.h"
#include "model/DesignGeneration.h"
#include "model/SeamFinder.h"
#include "model/SeamLines.h"
#include "model/TeapotMeshGenerator.h"
#include "model/Tessellation.h"

namespace {

struct Design {
    const char* name;
    std::function<void(TeapotProperties&)> change;
};

// The built-in teapot has seams of every class but the gap; C1 parts move the creases to G1.
const Design kDesigns[] = {
    {"built in", [](TeapotProperties&) {}},
    {"all C1", [](TeapotProperties& r) { setAllParts(r, C1, Center); }},
};

DesignGeneration generationOf(const Design& design)
{
    TeapotProperties record;
    design.change(record);
    return DesignGeneration::of(record);
}

SeamClass worstBetween(const Seam& seam, uint32_t from, uint32_t to)
{
    return *std::max_element(seam.sampleClasses.begin() + from, seam.sampleClasses.begin() + to + 1);
}

// Each piece runs between the mesh's own vertices on edge A at the kept samples, in the worst
// class of the samples it spans.
void expectAlongMesh(const Seam& seam, const std::vector<uint32_t>& kept, const DesignGeneration& generation)
{
    const std::vector<ColouredSegment> pieces = SeamLines::alongSeam(seam, kept, generation);
    ASSERT_EQ(pieces.size(), kept.size() - 1);
    const std::vector<Vertex>& vertices = generation.surfaceVertices();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].from, vertices[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kept[i])].pos);
        EXPECT_EQ(pieces[i].to, vertices[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kept[i + 1])].pos);
        EXPECT_EQ(pieces[i].colour, SeamLines::colourOf(worstBetween(seam, kept[i], kept[i + 1])))
            << "patch " << seam.patchA << " edge " << seam.edgeA << " piece " << i;
        EXPECT_EQ(pieces[i].widthPixels, SeamLines::kWidthPixels);
    }
}

} // namespace

TEST(SeamLinesTest, PiecesFollowTheMeshInTheirSamplesClasses)
{
    std::vector<uint32_t> every(kGridSize);
    for (uint32_t k = 0; k < kGridSize; ++k) {
        every[k] = k;
    }
    for (const Design& design : kDesigns) {
        SCOPED_TRACE(design.name);
        const DesignGeneration generation = generationOf(design);
        for (const Seam& seam : generation.analysis().seams) {
            expectAlongMesh(seam, every, generation);
            expectAlongMesh(seam, kLighterGridLines, generation);
        }
    }
}

// Every seam is drawn, a gap along both edges, over the full mesh and over the lighter one.
TEST(SeamLinesTest, EverySeamIsDrawnOverBothMeshes)
{
    for (const Design& design : kDesigns) {
        SCOPED_TRACE(design.name);
        const DesignGeneration generation = generationOf(design);
        const std::vector<Seam>& seams = generation.analysis().seams;
        const std::size_t gaps = std::count_if(seams.begin(), seams.end(),
                                               [](const Seam& s) { return s.seamClass == SeamClass::Gap; });
        const std::size_t edges = seams.size() + gaps;
        const OverlayLines lines = SeamLines::of(generation);
        EXPECT_EQ(lines.segments.size(), edges * (kGridSize - 1));
        EXPECT_EQ(lines.lighterSegments.size(), edges * (kLighterGridLines.size() - 1));
    }
}
