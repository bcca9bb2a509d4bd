/*
 * Shapes the body's and lid's control rows and joins neighbouring rings with the requested
 * continuity, writing straight into controlPoints through the patch index table. Both enforce
 * functions fetch the construction sequence for the mode and hand it to buildRows with a lambda
 * that sizes a row by its width. For each step buildRows then calls either that lambda or one of
 * the two row functions, which derive a row from its neighbours. Those derived rows read points as
 * they stand at that moment, so the order of the steps matters.
 */
#include "model/ContinuityEnforcement.h"
#include "model/ModelConsole.h"

#include <ostream>

namespace {

// Ring row layout per patch of the ring (quarter turns from +x towards -y). Column 0 sets one
// coordinate to sign * R and keeps the other, which lies on the seam's axis. Columns 1 and 2
// are (x, y) in units of R: the inner points sit at half the radius (H = R / 2), so the four
// arcs are only roughly circular.
struct SeamColumn {
    int axis; // 0: x, 1: y
    float sign;
};
constexpr std::array<SeamColumn, kRingPatchCount> kSeamColumns{{{0, 1.0f}, {1, -1.0f}, {0, -1.0f}, {1, 1.0f}}};

using InnerColumns = std::array<std::array<float, 2>, 2>;
// Indexed by patch, then column - 1, then x or y. With R = 2 patch 0 gets (2, -1) and (1, -2), and
// patch 1's column 0 follows at y = -2. Patch 3's column 2, (2, 1), mirrors patch 0's column 1
// through (2, 0), which keeps the tangent continuous across the seam.
constexpr std::array<InnerColumns, kRingPatchCount> kInnerColumns{{
    {{{1.0f, -0.5f}, {0.5f, -1.0f}}},
    {{{-0.5f, -1.0f}, {-1.0f, -0.5f}}},
    {{{-1.0f, 0.5f}, {-0.5f, 1.0f}}},
    {{{0.5f, 1.0f}, {1.0f, 0.5f}}},
}};

constexpr int kRingColumnsWritten = 3; // column 3 is the next patch's column 0

// target = 2 * centre - other: the mirror image of other through centre.
void reflect(Point3& target, const Point3& centre, const Point3& other)
{
    for (int k = 0; k < 3; ++k) {
        target[k] = 2.0f * centre[k] - other[k];
    }
}

// target = base + 4 * (to - from)
void extrapolate(Point3& target, const Point3& base, const Point3& to, const Point3& from)
{
    // The C2 condition with the C1 mirror already put in. In one coordinate, upper rows 1 and 2 at
    // 0 and 1 and a shared row at 3 give lower row 1 = 5, then lower row 2 = 0 + 4 * (5 - 3) = 8.
    // Both second differences are then 1: 0 - 2 + 3 and 3 - 10 + 8.
    for (int k = 0; k < 3; ++k) {
        target[k] = base[k] + 4.0f * (to[k] - from[k]);
    }
}

} // namespace

void printRowLine(int patch, int row, float delta)
{
    ModelConsole::stream() << "Patch " << patch << " row " << row << " Delta = " << delta << std::endl;
}

void setRingRow(int firstPatch, int row, float delta, float height, std::vector<Vertex>& controlPoints,
                const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);
    // Negated so that NaN takes this branch too. The width is measured between the opposite seams
    // on the x axis, before the loop below overwrites them.
    if (!(delta > 0.0f)) {
        delta = P(firstPatch, row, 0)[0] - P(firstPatch + 2, row, 0)[0];
    }
    printRowLine(firstPatch, row, delta);

    const float radius = delta * 0.5f;
    for (int k = 0; k < kRingPatchCount; ++k) {
        const int patch = firstPatch + k;
        P(patch, row, 0)[kSeamColumns[k].axis] = kSeamColumns[k].sign * radius;
        for (int c = 1; c < kRingColumnsWritten; ++c) {
            Point3& point = P(patch, row, c);
            point[0] = kInnerColumns[k][c - 1][0] * radius;
            point[1] = kInnerColumns[k][c - 1][1] * radius;
        }
        // Column 3 is left out because its points would be scaled twice, once here and once as the
        // next patch's column 0. The scaling is in place, so each further call on the same row
        // multiplies z by height again.
        for (int c = 0; c < kRingColumnsWritten; ++c) {
            P(patch, row, c)[2] *= height;
        }
    }
}

void reflectRowC1(int upperRing, int ringSize, RowDirection direction, std::vector<Vertex>& controlPoints,
                  const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);
    for (int i = 0; i < ringSize; ++i) {
        const int upper = upperRing + i;
        const int lower = upperRing + ringSize + i;
        // Column 3 can be included here: points are assigned from rows this call doesn't write, so
        // reaching a shared point twice gives the same value.
        for (int c = 0; c < 4; ++c) {
            if (direction == RowDirection::Down) {
                reflect(P(lower, 1, c), P(lower, 0, c), P(upper, 2, c));
            } else {
                reflect(P(upper, 2, c), P(upper, 3, c), P(lower, 1, c));
            }
        }
    }
}

void extrapolateRowC2(int upperRing, int ringSize, RowDirection direction, std::vector<Vertex>& controlPoints,
                      const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);
    for (int i = 0; i < ringSize; ++i) {
        const int upper = upperRing + i;
        const int lower = upperRing + ringSize + i;
        for (int c = 0; c < 4; ++c) {
            if (direction == RowDirection::Down) {
                extrapolate(P(lower, 2, c), P(upper, 1, c), P(lower, 1, c), P(lower, 0, c));
            } else {
                // Going up, the step is taken from lower row 1 to the shared row, which equals the
                // step from there to upper row 2 only once the C1 row is in place.
                extrapolate(P(upper, 1, c), P(lower, 2, c), P(lower, 0, c), P(lower, 1, c));
            }
        }
    }
}

void enforceBodyContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                           std::array<float, kBodyRowCount>& deltas, float height,
                           std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    for (float delta : deltas) {
        ModelConsole::stream() << "*** DELTA: " << delta << std::endl;
    }
    // The rim may not open wider than the row below it.
    if (deltas[0] > deltas[1]) {
        deltas[0] = deltas[1];
    }

    // Looks the width up when the step runs, so the rim is sized with the limited value, which the
    // caller's array receives as well.
    const auto sizeRow = [&](const RowStep& step) {
        setRingRow(step.patch, step.row, deltas[step.delta], height, controlPoints, patchIndices);
    };
    buildRows(constructionSequence(TeapotPart::Body, mode), continuityClass, kRingPatchCount, controlPoints,
              patchIndices, sizeRow, [] {});
}

void enforceLidContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                          const std::array<float, kPartRowCount>& deltas, float height,
                          std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    const auto sizeRow = [&](const RowStep& step) {
        setRingRow(step.patch, step.row, deltas[step.delta], height, controlPoints, patchIndices);
    };
    buildRows(constructionSequence(TeapotPart::Lid, mode), continuityClass, kRingPatchCount, controlPoints,
              patchIndices, sizeRow, [] {});
}
