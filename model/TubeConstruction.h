#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/PatchTables.h"
#include "model/TeapotProperties.h"
#include "model/Vertex.h"

// Makes row r of the two patches a, a+1 a closed tube cross-section: the seams (column 0 of both)
// end up |width| apart (width 0 keeps their distance), both moved by shift along the seam
// direction, and the inner columns half the width off the seams in y. Seams that coincide have
// no direction of their own and take the one the row has in the built-in teapot.
void setTubeRow(int firstPatch, int row, float width, float shift, std::vector<Vertex>& controlPoints,
                const PatchIndexTable& patchIndices);

// Attaches the handle's ends to the tessellated body (rows moves[0] and moves[1] of its -x edge,
// z offsets offsets[0] and offsets[1]) and builds its rows. Throws std::out_of_range for an
// attachment row outside the body patch's rows 0 to 19 (the base's: after the upper end has been moved).
void enforceHandleContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                             const std::array<float, kPartRowCount>& deltas, float shift,
                             const std::array<float, 2>& offsets, const std::array<int32_t, 2>& moves,
                             float zFactor, const std::vector<Vertex>& surfaceVertices,
                             std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices);

// Attaches the spout's base to the tessellated body (row move of its +x edge) and builds its
// rows. Throws std::out_of_range for an attachment row outside the body patch's rows 0 to 19, before writing.
void enforceSpoutContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                            const std::array<float, kPartRowCount>& deltas, float shift, float zOffset,
                            int32_t move, float zFactor, const std::vector<Vertex>& surfaceVertices,
                            std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices);
