#pragma once

#include <cstdint>
#include <vector>

#include "model/PatchPoints.h"
#include "model/PatchTables.h"
#include "model/Vertex.h"

// Checks the control net for C1 (level 1) or C1 and C2 (level 2 and above) at every seam between
// neighbouring patches of a ring and across every row shared by two rings, and prints a block for
// each failing check, in walk order. Level below 1 prints nothing. Only reads.
void reportContinuity(int32_t level, const std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices);

// One C1 block; the point before In belongs to patch q - offset.
void reportC1Violation(int patch, int offset, int row, int column, const Point3& before, const Point3& in,
                       const Point3& after, const Point3& d1, const Point3& d2, bool vertical);

// One C2 block; the two points before the seam belong to patch q - offset.
void reportC2Violation(int patch, int offset, const Point3& b1, const Point3& b2, const Point3& a1, const Point3& a2,
                       const Point3& big, const Point3& lit, bool vertical);
