#include "model/TubeConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "model/ContinuityEnforcement.h"
#include "model/PatchPoints.h"
#include "model/Tessellation.h"

namespace {

struct RowRef {
    int patch;
    int row;
};

constexpr int kLastRowDelta = static_cast<int>(kPartRowCount) - 1;

// The ends sit 0.2 off the body surface along x.
constexpr float kEndClearance = 0.2f;

// Handle: its ends attach to the column-0 edges of body patches 6 (upper body) and 10 (lower
// body), which lie on the -x side. The two seams of the upper end are 3 grid rows apart, those
// of the lower end 4.
constexpr int kHandleUpperRing = 12;
constexpr int kHandleLowerRing = 14;
constexpr int kHandleTopBodyPatch = 6;
constexpr int kHandleBaseBodyPatch = 10;
constexpr std::ptrdiff_t kHandleTopSeamRows = 3;
constexpr std::ptrdiff_t kHandleBaseSeamRows = 4;
// The middle rows end up this much higher than the smaller end displacement alone would put them.
constexpr float kHandleLift = 0.28256f;
constexpr std::array<RowRef, 10> kHandleMiddleSeams{
    {{12, 1}, {13, 1}, {12, 2}, {13, 2}, {14, 0}, {15, 0}, {14, 1}, {15, 1}, {14, 2}, {15, 2}}};

// Spout: its base attaches between the column-0 edges of body patches 4 and 8 on the +x side,
// its seams 5 grid rows apart. The tip row moves with the rest, unlike the handle's lower end.
constexpr int kSpoutBaseRing = 16;
constexpr int kSpoutTipRing = 18;
constexpr int kSpoutUpperBodyPatch = 4;
constexpr int kSpoutLowerBodyPatch = 8;
constexpr std::ptrdiff_t kSpoutSeamRows = 5;
constexpr float kSpoutSearchStartX = 10.0f;
constexpr std::array<RowRef, 12> kSpoutOuterSeams{{{16, 1}, {17, 1}, {16, 2}, {17, 2}, {18, 0}, {19, 0},
                                                   {18, 1}, {19, 1}, {18, 2}, {19, 2}, {18, 3}, {19, 3}}};

// The tip rule pulls the tip row this far (double precision) off row 2.
constexpr double kTipPull = 0.4;

float distance(const Point3& p, const Point3& q)
{
    const float dx = p[0] - q[0];
    const float dy = p[1] - q[1];
    const float dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point3 unitDifference(const Point3& p, const Point3& q, float length)
{
    return {(p[0] - q[0]) / length, (p[1] - q[1]) / length, (p[2] - q[2]) / length};
}

// The direction from the second seam to the first in the built-in teapot, where the seams of
// every tube row are distinct points.
Point3 builtInSeamDirection(int firstPatch, int row, const PatchIndexTable& patchIndices)
{
    const PatchPointsOf<const ControlPointTable> table(controlPointTable, patchIndices);
    const Point3& p = table(firstPatch, row, 0);
    const Point3& q = table(firstPatch + 1, row, 0);
    return unitDifference(p, q, distance(p, q));
}

// S(p, r): the surface sample of patch p at grid row r on its column-0 edge. A row outside the
// patch's grid would read a neighbouring patch's samples, so it is an error like a patch past the end.
Point3 surfacePoint(const std::vector<Vertex>& surfaceVertices, int patch, std::ptrdiff_t row)
{
    if (row < 0 || row >= static_cast<std::ptrdiff_t>(kGridSize)) {
        throw std::out_of_range("attachment row " + std::to_string(row) + " lies outside the patch's rows 0 to " +
                                std::to_string(kGridSize - 1));
    }
    const std::ptrdiff_t index =
        static_cast<std::ptrdiff_t>(kVerticesPerPatch) * patch + static_cast<std::ptrdiff_t>(kGridSize) * row;
    return surfaceVertices.at(static_cast<std::size_t>(index)).pos;
}

template <std::size_t N>
void shiftSeams(const PatchPoints& P, const std::array<RowRef, N>& seams, float dx, float dz, float zFactor)
{
    for (const RowRef& seam : seams) {
        Point3& point = P(seam.patch, seam.row, 0);
        point[0] = point[0] - dx;
        point[2] = (point[2] - dz) * zFactor;
    }
}

void liftEnd(Point3& point, float zOffset)
{
    point[0] += kEndClearance;
    point[2] += zOffset;
}

// Tip row of the spout from its row 2: x pulled back by 0.4 / (shift + 1), y 0.4 toward the axis,
// z 0.4 toward the middle height of the row.
void buildSpoutTip(float shift, const PatchPoints& P)
{
    const float zMiddle = (P(kSpoutTipRing + 1, 2, 0)[2] + P(kSpoutTipRing, 2, 0)[2]) * 0.5f;
    const double dx = kTipPull / static_cast<double>(shift + 1.0f);
    for (int patch = kSpoutTipRing; patch < kSpoutTipRing + kTubePatchCount; ++patch) {
        for (int c = 0; c < 3; ++c) {
            const Point3 source = P(patch, 2, c);
            Point3& tip = P(patch, 3, c);
            const double x = source[0];
            const double y = source[1];
            const double z = source[2];
            tip[0] = static_cast<float>(x - dx);
            tip[1] = source[1] > 0.0f   ? static_cast<float>(y - kTipPull)
                     : source[1] < 0.0f ? static_cast<float>(y + kTipPull)
                                        : source[1];
            tip[2] = source[2] > zMiddle ? static_cast<float>(z - kTipPull) : static_cast<float>(z + kTipPull);
        }
    }
}

} // namespace

void setTubeRow(int firstPatch, int row, float width, float shift, std::vector<Vertex>& controlPoints,
                const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);
    Point3 p = P(firstPatch, row, 0);
    Point3 q = P(firstPatch + 1, row, 0);
    float m = distance(p, q);
    const Point3 n = m != 0.0f ? unitDifference(p, q, m) : builtInSeamDirection(firstPatch, row, patchIndices);

    if (width != 0.0f) {
        const float span = std::fabs(width);
        for (int k = 0; k < 3; ++k) {
            q[k] = p[k] - n[k] * span;
        }
        m = span;
    }
    for (int k = 0; k < 3; ++k) {
        p[k] = p[k] - n[k] * shift;
        q[k] = q[k] - n[k] * shift;
    }
    printRowLine(firstPatch, row, m);

    const float h = m * 0.5f;
    P(firstPatch, row, 0) = p;
    P(firstPatch + 1, row, 0) = q;
    P(firstPatch, row, 1) = {p[0], p[1] - h, p[2]};
    P(firstPatch + 1, row, 1) = {q[0], q[1] + h, q[2]};
    P(firstPatch + 1, row, 2) = {p[0], p[1] + h, p[2]};
    P(firstPatch, row, 2) = {q[0], q[1] - h, q[2]};
}

void enforceHandleContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                             const std::array<float, kPartRowCount>& deltas, float shift,
                             const std::array<float, 2>& offsets, const std::array<int32_t, 2>& moves,
                             float zFactor, const std::vector<Vertex>& surfaceVertices,
                             std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);

    // Upper end: the inner seam (patch 12) goes to the lower of the two body samples.
    const Point3 upper1 = surfacePoint(surfaceVertices, kHandleTopBodyPatch, moves[0]);
    const Point3 upper2 = surfacePoint(surfaceVertices, kHandleTopBodyPatch, moves[0] + kHandleTopSeamRows);
    const Point3 oldUpper = P(kHandleUpperRing, 0, 0);
    P(kHandleUpperRing, 0, 0) = upper2;
    P(kHandleUpperRing + 1, 0, 0) = upper1;
    const float dAx = oldUpper[0] - upper2[0] - kEndClearance;
    const float dAz = oldUpper[2] - upper2[2];
    liftEnd(P(kHandleUpperRing, 0, 0), offsets[0]);
    liftEnd(P(kHandleUpperRing + 1, 0, 0), offsets[0]);

    const Point3 lower1 = surfacePoint(surfaceVertices, kHandleBaseBodyPatch, moves[1]);
    const Point3 lower2 = surfacePoint(surfaceVertices, kHandleBaseBodyPatch, moves[1] + kHandleBaseSeamRows);
    const Point3 oldLower = P(kHandleLowerRing, 3, 0);
    P(kHandleLowerRing, 3, 0) = lower1;
    P(kHandleLowerRing + 1, 3, 0) = lower2;
    const float dCx = oldLower[0] - lower2[0] + kEndClearance;
    const float dCz = oldLower[2] - lower2[2];
    liftEnd(P(kHandleLowerRing, 3, 0), offsets[1]);
    liftEnd(P(kHandleLowerRing + 1, 3, 0), offsets[1]);

    // The rows between the ends follow by the larger x and the smaller z displacement.
    const float dx = dAx > dCx ? dAx : dCx;
    const float dz = (dCz > dAz ? dAz : dCz) - kHandleLift;
    shiftSeams(P, kHandleMiddleSeams, dx, dz, zFactor);

    // The two ends stay where the attachment put them.
    const auto sizeRow = [&](const RowStep& step) {
        const bool end = step.delta == 0 || step.delta == kLastRowDelta;
        setTubeRow(step.patch, step.row, deltas[step.delta], end ? 0.0f : shift, controlPoints, patchIndices);
    };
    buildRows(constructionSequence(TeapotPart::Handle, mode), continuityClass, kTubePatchCount, controlPoints,
              patchIndices, sizeRow, [] {});
}

void enforceSpoutContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                            const std::array<float, kPartRowCount>& deltas, float shift, float zOffset,
                            int32_t move, float zFactor, const std::vector<Vertex>& surfaceVertices,
                            std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    const PatchPoints P(controlPoints, patchIndices);

    const Point3 upper = surfacePoint(surfaceVertices, kSpoutUpperBodyPatch, move);
    const Point3 lower = surfacePoint(surfaceVertices, kSpoutLowerBodyPatch, move + kSpoutSeamRows);

    // The base sits just inside the body's narrowest point on the +x edge.
    float innermostX = kSpoutSearchStartX;
    for (int bodyPatch : {kSpoutUpperBodyPatch, kSpoutLowerBodyPatch}) {
        for (std::ptrdiff_t r = 0; r < static_cast<std::ptrdiff_t>(kGridSize); ++r) {
            const float x = surfacePoint(surfaceVertices, bodyPatch, r)[0];
            if (x < innermostX) {
                innermostX = x;
            }
        }
    }

    const Point3 oldBase = P(kSpoutBaseRing, 0, 0);
    P(kSpoutBaseRing, 0, 0) = upper;
    P(kSpoutBaseRing + 1, 0, 0) = lower;
    for (int patch = kSpoutBaseRing; patch < kSpoutBaseRing + kTubePatchCount; ++patch) {
        Point3& seam = P(patch, 0, 0);
        seam[0] = innermostX - kEndClearance;
        seam[2] += zOffset;
    }

    const float dx = std::min(oldBase[0] - lower[0] - kEndClearance, oldBase[0] - upper[0] - kEndClearance);
    const float dz = std::min(oldBase[2] - lower[2], oldBase[2] - upper[2]);
    shiftSeams(P, kSpoutOuterSeams, dx, dz, zFactor);

    // Only the base stays where the attachment put it; the tip takes the shift too.
    const auto sizeRow = [&](const RowStep& step) {
        const bool base = step.delta == 0;
        setTubeRow(step.patch, step.row, deltas[step.delta], base ? 0.0f : shift, controlPoints, patchIndices);
    };
    buildRows(constructionSequence(TeapotPart::Spout, mode), continuityClass, kTubePatchCount, controlPoints,
              patchIndices, sizeRow, [&] { buildSpoutTip(shift, P); });
}
