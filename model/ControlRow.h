#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/PatchPoints.h"
#include "model/TeapotProperties.h"
#include "model/Vertex.h"

// How a row's width shapes it: a ring around the teapot's z axis (body, lid) or a tube
// cross-section whose two seams lie the width apart (handle, spout).
enum class RowShape { Ring, Tube };

// Where the row that one width of a part sizes lies in the patch table: row `row` of the patches
// firstPatch .. firstPatch + patchCount - 1. Width k sizes the k-th control row from the top; a
// row shared by two rings is addressed in the lower ring, as the top-down construction prints it.
struct ControlRow {
    TeapotPart part;
    int index;
    int firstPatch;
    int row;
    int patchCount;
    RowShape shape;

    bool operator==(const ControlRow& other) const { return part == other.part && index == other.index; }

    // The row sized by width `index` of the part; throws std::out_of_range past the part's last row.
    static ControlRow of(TeapotPart part, int index);

    // Entries 16p + 4r + c into the 448 patch points, each point of the row once (column 3 of a
    // patch is column 0 of the next around the ring).
    std::vector<std::size_t> pointEntries() const;
    // The row's curve in each patch: columns 0 to 3.
    std::vector<std::array<std::size_t, 4>> curveEntries() const;

    // The tube's two seams (column 0 of its two patches) in the given patch points.
    std::array<Point3, 2> seams(const std::vector<Vertex>& patchPoints) const;
};
