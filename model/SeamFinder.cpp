#include "model/SeamFinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "model/Tessellation.h"

namespace {

constexpr uint32_t kEdgeCount = 4;
constexpr uint32_t kLast = kGridSize - 1;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
// Angles closer than this count as equal when ordering seams, so that the curvature jump decides
// between seams whose normals agree.
constexpr double kAngleResolution = 1e-3;
// In SeamClass order.
constexpr std::array<const char*, 4> kClassNames{"G2", "G1", "G0", "gap"};

// How an edge runs through the grid: along a row (k is the column) or along a column (k is the
// row), at a fixed row or column. Edges: 0 row 0, 1 last row, 2 column 0, 3 last column.
struct EdgeWalk {
    bool alongRow;
    uint32_t fixed;
};
constexpr std::array<EdgeWalk, kEdgeCount> kEdges{{{true, 0}, {true, kLast}, {false, 0}, {false, kLast}}};

// One patch's edge.
struct Edge {
    uint32_t patch;
    uint32_t edge;

    std::size_t index() const { return kEdgeCount * patch + edge; }
};

std::size_t edgeSample(const Edge& e, uint32_t k) { return SeamFinder::edgeSample(e.patch, e.edge, k); }

double distance(const Vector3d& a, const Vector3d& b) { return length(subtract(a, b)); }

bool collapsed(const std::vector<SurfaceSample>& samples, const Edge& e)
{
    const Vector3d& first = samples[edgeSample(e, 0)].position;
    for (uint32_t k = 1; k < kGridSize; ++k) {
        if (distance(samples[edgeSample(e, k)].position, first) > SeamFinder::kCoincidence) {
            return false;
        }
    }
    return true;
}


// The largest distance between edge a's samples and edge b's in the given order; infinity as soon
// as one passes limit.
double largestDistance(const std::vector<SurfaceSample>& samples, const Edge& a, const Edge& b, bool reversed,
                       double limit)
{
    double largest = 0.0;
    for (uint32_t k = 0; k < kGridSize; ++k) {
        const double d = distance(samples[edgeSample(a, k)].position,
                                  samples[edgeSample(b, SeamFinder::matching(k, reversed))].position);
        if (!(d <= limit)) {
            return std::numeric_limits<double>::infinity();
        }
        largest = std::max(largest, d);
    }
    return largest;
}

// The order in which edge b's samples lie nearest edge a's, reversed or not, where all of them lie
// within reach of a's.
std::optional<bool> nearestOrder(const std::vector<SurfaceSample>& samples, const Edge& a, const Edge& b,
                                 double reach)
{
    const double forward = largestDistance(samples, a, b, false, reach);
    const double backward = largestDistance(samples, a, b, true, reach);
    if (std::min(forward, backward) > reach) {
        return std::nullopt;
    }
    return backward < forward;
}

// The normal curvature across an edge at one of its samples: along the direction in the tangent
// plane perpendicular to the edge. An edge along a grid row runs in t (dS/dt), one along a column
// in s (dS/ds).
double curvatureAcross(const SurfaceSample& sample, uint32_t edge)
{
    const Vector3d& tangent = kEdges[edge].alongRow ? sample.alongColumn : sample.alongRow;
    return sample.normalCurvature(cross(sample.normal, tangent));
}

struct SampleMeasures {
    double angleDegrees;
    double meanJump;
    double acrossJump;
};

// Two regular samples compared by their normal lines: b's normal is turned to a's side where the
// two face apart, and the signs of b's curvatures with it.
SampleMeasures compare(const SurfaceSample& a, uint32_t edgeA, const SurfaceSample& b, uint32_t edgeB)
{
    const double cosine = dot(a.normal, b.normal);
    const double side = cosine < 0.0 ? -1.0 : 1.0;
    const double sine = length(cross(a.normal, scale(b.normal, side)));
    return {std::atan2(sine, side * cosine) * kDegreesPerRadian, std::abs(a.mean - side * b.mean),
            std::abs(curvatureAcross(a, edgeA) - side * curvatureAcross(b, edgeB))};
}

// The class of the regular sample nearest sample k, the worse of two as near; G0 on a seam without
// one, where the positions agree but no normals can be compared.
SeamClass nearestRegularClass(const std::array<SeamClass, kGridSize>& classes,
                              const std::array<bool, kGridSize>& regular, uint32_t k)
{
    for (uint32_t step = 1; step < kGridSize; ++step) {
        std::optional<SeamClass> found;
        for (const uint32_t j : {k - step, k + step}) { // k - step wraps above kLast when step > k
            if (j <= kLast && regular[j]) {
                found = std::max(found.value_or(SeamClass::G2), classes[j]);
            }
        }
        if (found) {
            return *found;
        }
    }
    return SeamClass::G0;
}

Seam measure(const std::vector<SurfaceSample>& samples, const Edge& edgeA, const Edge& edgeB, bool reversed)
{
    Seam seam{edgeA.patch, edgeA.edge, edgeB.patch, edgeB.edge};
    seam.reversed = reversed;
    std::array<bool, kGridSize> regular{};
    for (uint32_t k = 0; k < kGridSize; ++k) {
        const SurfaceSample& a = samples[edgeSample(edgeA, k)];
        const SurfaceSample& b = samples[edgeSample(edgeB, SeamFinder::matching(k, reversed))];
        const double gap = distance(a.position, b.position);
        seam.gap = std::max(seam.gap, gap);
        regular[k] = !a.degenerate && !b.degenerate;
        if (!regular[k]) {
            seam.sampleClasses[k] = SeamFinder::classify(gap, 0.0, 0.0);
            continue;
        }
        const SampleMeasures measures = compare(a, edgeA.edge, b, edgeB.edge);
        seam.angleDegrees = std::max(seam.angleDegrees, measures.angleDegrees);
        seam.meanJump = std::max(seam.meanJump, measures.meanJump);
        seam.acrossJump = std::max(seam.acrossJump, measures.acrossJump);
        seam.sampleClasses[k] = SeamFinder::classify(gap, measures.angleDegrees, measures.acrossJump);
    }
    // A degenerate sample (a pole) has no normal of its own.
    const std::array<SeamClass, kGridSize> measured = seam.sampleClasses;
    for (uint32_t k = 0; k < kGridSize; ++k) {
        if (!regular[k] && measured[k] != SeamClass::Gap) {
            seam.sampleClasses[k] = nearestRegularClass(measured, regular, k);
        }
    }
    seam.seamClass = *std::max_element(seam.sampleClasses.begin(), seam.sampleClasses.end());
    return seam;
}

std::vector<Edge> openEdges(const std::vector<SurfaceSample>& samples)
{
    std::vector<Edge> edges;
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        for (uint32_t e = 0; e < kEdgeCount; ++e) {
            if (!collapsed(samples, {p, e})) {
                edges.push_back({p, e});
            }
        }
    }
    return edges;
}

// Every pair of edges of two patches within reach of each other, both taken from those still
// unpaired, measured.
std::vector<Seam> pairsWithin(const std::vector<SurfaceSample>& samples, const std::vector<Edge>& edges,
                              const std::vector<bool>& paired, double reach)
{
    std::vector<Seam> seams;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& a = edges[i];
            const Edge& b = edges[j];
            if (a.patch == b.patch || paired[a.index()] || paired[b.index()]) {
                continue;
            }
            if (const std::optional<bool> reversed = nearestOrder(samples, a, b, reach)) {
                seams.push_back(measure(samples, a, b, *reversed));
            }
        }
    }
    return seams;
}

void markPaired(const Seam& seam, std::vector<bool>& paired)
{
    paired[Edge{seam.patchA, seam.edgeA}.index()] = true;
    paired[Edge{seam.patchB, seam.edgeB}.index()] = true;
}

} // namespace

std::vector<Seam> SeamFinder::find(const std::vector<SurfaceSample>& patchSamples)
{
    const std::vector<Edge> edges = openEdges(patchSamples);
    std::vector<bool> paired(kPatchCount * kEdgeCount);
    std::vector<Seam> seams = pairsWithin(patchSamples, edges, paired, kCoincidence);
    for (const Seam& seam : seams) {
        markPaired(seam, paired);
    }
    // An edge left over pairs with its nearest leftover: the closest gaps first.
    std::vector<Seam> gaps = pairsWithin(patchSamples, edges, paired, kGapReach);
    std::stable_sort(gaps.begin(), gaps.end(), [](const Seam& a, const Seam& b) { return a.gap < b.gap; });
    for (const Seam& gap : gaps) {
        if (!paired[Edge{gap.patchA, gap.edgeA}.index()] && !paired[Edge{gap.patchB, gap.edgeB}.index()]) {
            markPaired(gap, paired);
            seams.push_back(gap);
        }
    }
    std::sort(seams.begin(), seams.end(), [](const Seam& a, const Seam& b) {
        return std::tie(a.patchA, a.edgeA, a.patchB, a.edgeB) < std::tie(b.patchA, b.edgeA, b.patchB, b.edgeB);
    });
    return seams;
}

std::size_t SeamFinder::edgeSample(uint32_t patch, uint32_t edge, uint32_t k)
{
    const EdgeWalk& walk = kEdges[edge];
    const uint32_t row = walk.alongRow ? walk.fixed : k;
    const uint32_t column = walk.alongRow ? k : walk.fixed;
    return kVerticesPerPatch * patch + kGridSize * row + column;
}

uint32_t SeamFinder::matching(uint32_t k, bool reversed) { return reversed ? kLast - k : k; }

SeamClass SeamFinder::classify(double gap, double angleDegrees, double acrossJump)
{
    if (!(gap <= kCoincidence)) {
        return SeamClass::Gap;
    }
    if (!(angleDegrees <= kAngleTolerance)) {
        return SeamClass::G0;
    }
    if (!(acrossJump <= kCurvatureTolerance)) {
        return SeamClass::G1;
    }
    return SeamClass::G2;
}

const char* SeamFinder::className(SeamClass seamClass) { return kClassNames[static_cast<std::size_t>(seamClass)]; }

std::vector<Seam> SeamFinder::worstFirst(std::vector<Seam> seams)
{
    const auto badness = [](const Seam& seam) {
        return std::make_tuple(seam.seamClass, std::round(seam.angleDegrees / kAngleResolution), seam.meanJump,
                               seam.gap);
    };
    std::stable_sort(seams.begin(), seams.end(),
                     [&badness](const Seam& a, const Seam& b) { return badness(a) > badness(b); });
    return seams;
}
