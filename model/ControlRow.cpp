/*
 * Finds the control row that a given width sizes and lists where its points lie in the patch-point
 * array. ControlRow::of takes the place from the top-down construction sequence, and the other
 * methods turn it into array positions through entry.
 */
#include "model/ControlRow.h"

#include <stdexcept>
#include <string>

#include "model/ConstructionSequence.h"
#include "model/ContinuityEnforcement.h"
#include "model/PatchTables.h"

namespace {

// Patch 5, row 2, column 3 is entry 16 * 5 + 4 * 2 + 3 = 91. The arguments aren't range-checked.
std::size_t entry(int patch, int row, int column)
{
    return kPointsPerPatch * static_cast<std::size_t>(patch) + 4 * static_cast<std::size_t>(row) +
        static_cast<std::size_t>(column);
}

} // namespace

ControlRow ControlRow::of(TeapotPart part, int index)
{
    const RowShape shape = part == TeapotPart::Body || part == TeapotPart::Lid ? RowShape::Ring : RowShape::Tube;
    const int patchCount = shape == RowShape::Ring ? kRingPatchCount : kTubePatchCount;
    // Where the top-down construction writes the row: a shared row is addressed in the lower ring.
    for (const RowStep& step : constructionSequence(part, ConstructionMode::TopDown)) {
        // The first step with this width decides the place.
        if (step.delta == index) {
            return {part, index, step.patch, step.row, patchCount, shape};
        }
    }
    throw std::out_of_range("no control row " + std::to_string(index) + " in part " +
                            std::to_string(static_cast<int>(part)));
}

std::vector<std::size_t> ControlRow::pointEntries() const
{
    std::vector<std::size_t> entries;
    for (int k = 0; k < patchCount; ++k) {
        // Three columns per patch give 12 entries for a ring and 6 for a tube.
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

// Indexes the array directly, so it must hold 16 points per patch in patch order, not the shared
// control points. A shorter array makes at() throw std::out_of_range.
std::array<Point3, 2> ControlRow::seams(const std::vector<Vertex>& patchPoints) const
{
    return {patchPoints.at(entry(firstPatch, row, 0)).pos, patchPoints.at(entry(firstPatch + 1, row, 0)).pos};
}
