#include "model/SeamFinder.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// How an edge runs through the grid: along a row (k is the column) or along a column (k is the
// row), at a fixed row or column. Edges: 0 row 0, 1 last row, 2 column 0, 3 last column.
struct EdgeWalk {
    bool alongRow;
    uint32_t fixed;
};
constexpr std::array<EdgeWalk, kEdgeCount> kEdges{{{true, 0}, {true, kLast}, {false, 0}, {false, kLast}}};

std::size_t edgeSample(uint32_t patch, uint32_t edge, uint32_t k)
{
    const EdgeWalk& walk = kEdges[edge];
    const uint32_t row = walk.alongRow ? walk.fixed : k;
    const uint32_t column = walk.alongRow ? k : walk.fixed;
    return kVerticesPerPatch * patch + kGridSize * row + column;
}

double distance(const Vector3d& a, const Vector3d& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool collapsed(const std::vector<SurfaceSample>& samples, uint32_t patch, uint32_t edge)
{
    const Vector3d& first = samples[edgeSample(patch, edge, 0)].position;
    for (uint32_t k = 1; k < kGridSize; ++k) {
        if (distance(samples[edgeSample(patch, edge, k)].position, first) > SeamFinder::kCoincidence) {
            return false;
        }
    }
    return true;
}

bool coincide(const std::vector<SurfaceSample>& samples, uint32_t patchA, uint32_t edgeA, uint32_t patchB,
              uint32_t edgeB, bool reversed)
{
    for (uint32_t k = 0; k < kGridSize; ++k) {
        const uint32_t kb = reversed ? kLast - k : k;
        const Vector3d& a = samples[edgeSample(patchA, edgeA, k)].position;
        const Vector3d& b = samples[edgeSample(patchB, edgeB, kb)].position;
        if (!(distance(a, b) <= SeamFinder::kCoincidence)) {
            return false;
        }
    }
    return true;
}

// The order in which edge b's samples match edge a's: reversed or not, or no match at all.
std::optional<bool> matchOrder(const std::vector<SurfaceSample>& samples, uint32_t patchA, uint32_t edgeA,
                               uint32_t patchB, uint32_t edgeB)
{
    for (bool reversed : {false, true}) {
        if (coincide(samples, patchA, edgeA, patchB, edgeB, reversed)) {
            return reversed;
        }
    }
    return std::nullopt;
}

Seam measure(const std::vector<SurfaceSample>& samples, uint32_t patchA, uint32_t edgeA, uint32_t patchB,
             uint32_t edgeB, bool reversed)
{
    Seam seam{patchA, edgeA, patchB, edgeB};
    for (uint32_t k = 0; k < kGridSize; ++k) {
        const SurfaceSample& a = samples[edgeSample(patchA, edgeA, k)];
        const SurfaceSample& b = samples[edgeSample(patchB, edgeB, reversed ? kLast - k : k)];
        seam.gap = std::max(seam.gap, distance(a.position, b.position));
        if (a.degenerate || b.degenerate) {
            continue;
        }
        // Normal lines: b's normal is turned to a's side where the two face apart.
        const double cosine = a.normal[0] * b.normal[0] + a.normal[1] * b.normal[1] + a.normal[2] * b.normal[2];
        const double side = cosine < 0.0 ? -1.0 : 1.0;
        const Vector3d& n = a.normal;
        const Vector3d m{side * b.normal[0], side * b.normal[1], side * b.normal[2]};
        const Vector3d across{n[1] * m[2] - n[2] * m[1], n[2] * m[0] - n[0] * m[2], n[0] * m[1] - n[1] * m[0]};
        const double sine = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
        seam.angleDegrees = std::max(seam.angleDegrees, std::atan2(sine, side * cosine) * kDegreesPerRadian);
        seam.meanJump = std::max(seam.meanJump, std::abs(a.mean - side * b.mean));
    }
    return seam;
}

} // namespace

std::vector<Seam> SeamFinder::find(const std::vector<SurfaceSample>& patchSamples)
{
    std::vector<bool> open(kPatchCount * kEdgeCount);
    for (uint32_t p = 0; p < kPatchCount; ++p) {
        for (uint32_t e = 0; e < kEdgeCount; ++e) {
            open[kEdgeCount * p + e] = !collapsed(patchSamples, p, e);
        }
    }
    std::vector<Seam> seams;
    for (uint32_t a = 0; a < kPatchCount; ++a) {
        for (uint32_t ea = 0; ea < kEdgeCount; ++ea) {
            if (!open[kEdgeCount * a + ea]) {
                continue;
            }
            for (uint32_t b = a + 1; b < kPatchCount; ++b) {
                for (uint32_t eb = 0; eb < kEdgeCount; ++eb) {
                    if (!open[kEdgeCount * b + eb]) {
                        continue;
                    }
                    if (const std::optional<bool> reversed = matchOrder(patchSamples, a, ea, b, eb)) {
                        seams.push_back(measure(patchSamples, a, ea, b, eb, *reversed));
                    }
                }
            }
        }
    }
    return seams;
}

std::vector<Seam> SeamFinder::worstFirst(std::vector<Seam> seams)
{
    const auto badness = [](const Seam& seam) {
        return std::make_tuple(std::round(seam.angleDegrees / kAngleResolution), seam.meanJump, seam.gap);
    };
    std::stable_sort(seams.begin(), seams.end(),
                     [&badness](const Seam& a, const Seam& b) { return badness(a) > badness(b); });
    return seams;
}
