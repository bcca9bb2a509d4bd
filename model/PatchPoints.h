#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/PatchTables.h"
#include "model/Vertex.h"

using Point3 = std::array<float, 3>;

// P(p, r, c): the position of the control point that patchIndices names for patch p, row r,
// column c. Every access goes through the table, so a point shared by several patches moves
// for all of them. Points is a std::vector<Vertex> or std::array of Vertex, const or not.
template <typename Points>
class PatchPointsOf {
public:
    PatchPointsOf(Points& points, const PatchIndexTable& indices) : points(points), indices(indices) {}

    auto& operator()(int patch, int row, int column) const
    {
        const std::size_t entry = kPointsPerPatch * static_cast<std::size_t>(patch) +
                                  4 * static_cast<std::size_t>(row) + static_cast<std::size_t>(column);
        return points[indices[entry] - 1].pos;
    }

private:
    Points& points;
    const PatchIndexTable& indices;
};

using PatchPoints = PatchPointsOf<std::vector<Vertex>>;
using ConstPatchPoints = PatchPointsOf<const std::vector<Vertex>>;
