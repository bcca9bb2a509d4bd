#include "model/ControlRow.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "model/ContinuityEnforcement.h"
#include "model/PatchTables.h"

namespace {

// Rows sized by the widths of one ring before the next ring's: rows 0, 1 and 2, its row 3 being the
// next ring's row 0. The last ring keeps its row 3 for the part's last width.
constexpr int kRowsPerRing = 3;

struct PartRings {
    int firstPatch;
    int ringCount;
    int patchesPerRing;
    RowShape shape;
};

PartRings ringsOf(TeapotPart part)
{
    switch (part) {
    case TeapotPart::Body:
        return {static_cast<int>(kBodyFirstPatch), 3, kRingPatchCount, RowShape::Ring};
    case TeapotPart::Handle:
        return {static_cast<int>(kHandleFirstPatch), 2, kTubePatchCount, RowShape::Tube};
    case TeapotPart::Spout:
        return {static_cast<int>(kSpoutFirstPatch), 2, kTubePatchCount, RowShape::Tube};
    case TeapotPart::Lid:
        break;
    }
    return {static_cast<int>(kLidFirstPatch), 2, kRingPatchCount, RowShape::Ring};
}

std::size_t entry(int patch, int row, int column)
{
    return kPointsPerPatch * static_cast<std::size_t>(patch) + 4 * static_cast<std::size_t>(row) +
        static_cast<std::size_t>(column);
}

} // namespace

ControlRow ControlRow::of(TeapotPart part, int index)
{
    const PartRings rings = ringsOf(part);
    const int rowCount = rings.ringCount * kRowsPerRing + 1;
    if (index < 0 || index >= rowCount) {
        throw std::out_of_range("no control row " + std::to_string(index) + " in part " +
                                std::to_string(static_cast<int>(part)));
    }
    const int ring = std::min(index / kRowsPerRing, rings.ringCount - 1);
    return {part,
            index,
            rings.firstPatch + ring * rings.patchesPerRing,
            index - ring * kRowsPerRing,
            rings.patchesPerRing,
            rings.shape};
}

std::vector<std::size_t> ControlRow::pointEntries() const
{
    std::vector<std::size_t> entries;
    for (int k = 0; k < patchCount; ++k) {
        for (int column = 0; column < 3; ++column) {
            entries.push_back(entry(firstPatch + k, row, column));
        }
    }
    return entries;
}

std::vector<std::array<std::size_t, 4>> ControlRow::curveEntries() const
{
    std::vector<std::array<std::size_t, 4>> curves;
    for (int k = 0; k < patchCount; ++k) {
        const int patch = firstPatch + k;
        curves.push_back({entry(patch, row, 0), entry(patch, row, 1), entry(patch, row, 2), entry(patch, row, 3)});
    }
    return curves;
}

std::array<Point3, 2> ControlRow::seams(const std::vector<Vertex>& patchPoints) const
{
    return {patchPoints.at(entry(firstPatch, row, 0)).pos, patchPoints.at(entry(firstPatch + 1, row, 0)).pos};
}
