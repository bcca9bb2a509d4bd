/*
 * Turns a generation's seams into coloured segments for drawing. For each seam, of() has
 * alongSeam() join the surface vertices along one edge, once over every sample and once over the
 * lighter grid's lines. A gap goes through the same steps again from its other edge, with its
 * classes put in that edge's order first.
 */
#include "model/SeamLines.h"

#include <algorithm>
#include <numeric>

#include "model/DesignGeneration.h"
#include "model/SeamFinder.h"
#include "model/TeapotMeshGenerator.h"
#include "model/Tessellation.h"

namespace {

// In SeamClass order.
constexpr std::array<std::array<float, 3>, 4> kClassColours{{
    {0.0f, 1.0f, 0.0f},
    {1.0f, 1.0f, 0.0f},
    {1.0f, 0.0f, 0.0f},
    {1.0f, 0.0f, 1.0f},
}};

std::vector<uint32_t> everySample()
{
    std::vector<uint32_t> samples(kGridSize);
    std::iota(samples.begin(), samples.end(), 0u);
    return samples;
}

SeamClass worstOf(const Seam& seam, uint32_t from, uint32_t to)
{
    // The end is one past `to`, so both end samples count. The classes run from G2 up to gap, so
    // the largest is the worst: G2, G0, G1 gives G0.
    return *std::max_element(seam.sampleClasses.begin() + from, seam.sampleClasses.begin() + to + 1);
}

// The same seam seen from edge B: its samples, and so its classes, in B's order.
Seam fromSideB(const Seam& seam)
{
    Seam b = seam;
    b.patchA = seam.patchB;
    b.edgeA = seam.edgeB;
    for (uint32_t k = 0; k < kGridSize; ++k) {
        // On a reversed seam the class of A's sample 0 lands on B's sample 19, so each colour
        // stays beside the place it was measured.
        b.sampleClasses[SeamFinder::matching(k, seam.reversed)] = seam.sampleClasses[k];
    }
    return b;
}

void appendSeam(const Seam& seam, const std::vector<uint32_t>& kept, const DesignGeneration& generation,
                std::vector<ColouredSegment>& segments)
{
    const std::vector<ColouredSegment> more = SeamLines::alongSeam(seam, kept, generation);
    segments.insert(segments.end(), more.begin(), more.end());
}

} // namespace

const std::array<float, 3>& SeamLines::colourOf(SeamClass seamClass)
{
    return kClassColours[static_cast<std::size_t>(seamClass)];
}

std::vector<ColouredSegment> SeamLines::alongSeam(const Seam& seam, const std::vector<uint32_t>& kept,
                                                  const DesignGeneration& generation)
{
    const std::vector<Vertex>& vertices = generation.surfaceVertices();
    std::vector<ColouredSegment> segments;
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping around.
    // One entry gives no segment, 20 entries give 19.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const Vertex& from = vertices[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kept[i])];
        const Vertex& to = vertices[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kept[i + 1])];
        segments.push_back({from.pos, to.pos, colourOf(worstOf(seam, kept[i], kept[i + 1])), kWidthPixels, 0.0f});
    }
    return segments;
}

OverlayLines SeamLines::of(const DesignGeneration& generation)
{
    // Built on the first call and shared by later ones, since the list is the same for every seam.
    static const std::vector<uint32_t> kEverySample = everySample();
    OverlayLines lines;
    for (const Seam& seam : generation.analysis().seams) {
        appendSeam(seam, kEverySample, generation, lines.segments);
        appendSeam(seam, kLighterGridLines, generation, lines.lighterSegments);
        if (seam.seamClass == SeamClass::Gap) {
            const Seam sideB = fromSideB(seam);
            appendSeam(sideB, kEverySample, generation, lines.segments);
            appendSeam(sideB, kLighterGridLines, generation, lines.lighterSegments);
        }
    }
    return lines;
}
