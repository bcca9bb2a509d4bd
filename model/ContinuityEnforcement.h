#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/PatchPoints.h"
#include "model/TeapotProperties.h"
#include "model/Vertex.h"

constexpr int kRingPatchCount = 4; // body and lid rings go once around the z axis in four patches
constexpr int kTubePatchCount = 2; // handle and spout cross-sections are two halves

// Which side of a shared row the continuity rules write: downward (TopDown, Center) fills the
// lower ring's rows 1 and 2, upward (BottomUp) the upper ring's rows 2 and 1.
enum class RowDirection { Down, Up };

// What a step of a construction sequence does with its row.
enum class RowRule {
    Size,            // always sized from its delta
    ReflectUnlessC0, // C0: sized; otherwise the C1 rule across the shared row
    ExtrapolateIfC2, // C2: the C2 rule across the shared row; otherwise sized
    TipIfC2,         // C2: the spout's tip rule; otherwise sized
};

// One step: the row (first patch of its ring and row index, as printed) and the delta that
// sizes it. A rule step names the row it writes; its rings follow from the direction.
struct RowStep {
    RowRule rule;
    int delta;
    int patch;
    int row;
    RowDirection direction;
};

// The row line shared by ring and tube rows: "Patch a row r Delta = value", flushed.
void printRowLine(int patch, int row, float delta);

// Makes row r of patches a .. a+3 a circle of diameter delta (or, for delta <= 0 or NaN, of its
// current diameter along x) and multiplies its z by height.
void setRingRow(int firstPatch, int row, float delta, float height, std::vector<Vertex>& controlPoints,
                const PatchIndexTable& patchIndices);

// Equal first derivatives across the row shared by ring upperRing and the ring below it.
void reflectRowC1(int upperRing, int ringSize, RowDirection direction, std::vector<Vertex>& controlPoints,
                  const PatchIndexTable& patchIndices);

// Equal second derivatives across the same shared row; runs after the C1 row on that side.
void extrapolateRowC2(int upperRing, int ringSize, RowDirection direction, std::vector<Vertex>& controlPoints,
                      const PatchIndexTable& patchIndices);

void enforceBodyContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                           std::array<float, kBodyRowCount>& deltas, float height,
                           std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices);

void enforceLidContinuity(ContinuityClass continuityClass, ConstructionMode mode,
                          const std::array<float, kPartRowCount>& deltas, float height,
                          std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices);

// Runs a construction sequence: sizeRow(step) sizes a row, tipRule() builds the spout's tip.
template <std::size_t N, typename SizeRow, typename TipRule>
void buildRows(const std::array<RowStep, N>& steps, ContinuityClass continuityClass, int ringSize,
               std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices, SizeRow&& sizeRow,
               TipRule&& tipRule)
{
    for (const RowStep& step : steps) {
        const int upperRing = step.direction == RowDirection::Down ? step.patch - ringSize : step.patch;
        switch (step.rule) {
        case RowRule::Size:
            sizeRow(step);
            break;
        case RowRule::ReflectUnlessC0:
            if (continuityClass == ContinuityClass::C0) {
                sizeRow(step);
            } else {
                reflectRowC1(upperRing, ringSize, step.direction, controlPoints, patchIndices);
            }
            break;
        case RowRule::ExtrapolateIfC2:
            if (continuityClass == ContinuityClass::C2) {
                extrapolateRowC2(upperRing, ringSize, step.direction, controlPoints, patchIndices);
            } else {
                sizeRow(step);
            }
            break;
        case RowRule::TipIfC2:
            if (continuityClass == ContinuityClass::C2) {
                tipRule();
            } else {
                sizeRow(step);
            }
            break;
        }
    }
}

// A two-ring part (lid, handle, spout) is built from the top in TopDown and Center, from the bottom
// in BottomUp.
template <typename SizeRow, typename TipRule>
void buildTwoRingPart(ContinuityClass continuityClass, ConstructionMode mode, const std::array<RowStep, 7>& downSteps,
                      const std::array<RowStep, 7>& upSteps, int ringSize, std::vector<Vertex>& controlPoints,
                      const PatchIndexTable& patchIndices, SizeRow&& sizeRow, TipRule&& tipRule)
{
    switch (mode) {
    case ConstructionMode::TopDown:
    case ConstructionMode::Center:
        buildRows(downSteps, continuityClass, ringSize, controlPoints, patchIndices, sizeRow, tipRule);
        break;
    case ConstructionMode::BottomUp:
        buildRows(upSteps, continuityClass, ringSize, controlPoints, patchIndices, sizeRow, tipRule);
        break;
    }
}

// The seven steps of a two-ring part (rings a above b) built from the top: the top ring's rows,
// the shared row, then the lower ring's rows with the rules next to the shared row.
constexpr std::array<RowStep, 7> twoRingDownSteps(int a, int b, RowRule lastRule = RowRule::Size)
{
    return {{{RowRule::Size, 0, a, 0, RowDirection::Down},
             {RowRule::Size, 1, a, 1, RowDirection::Down},
             {RowRule::Size, 2, a, 2, RowDirection::Down},
             {RowRule::Size, 3, b, 0, RowDirection::Down},
             {RowRule::ReflectUnlessC0, 4, b, 1, RowDirection::Down},
             {RowRule::ExtrapolateIfC2, 5, b, 2, RowDirection::Down},
             {lastRule, 6, b, 3, RowDirection::Down}}};
}

// The same part built from the bottom; the shared row is addressed as row 3 of the upper ring.
constexpr std::array<RowStep, 7> twoRingUpSteps(int a, int b)
{
    return {{{RowRule::Size, 6, b, 3, RowDirection::Up},
             {RowRule::Size, 5, b, 2, RowDirection::Up},
             {RowRule::Size, 4, b, 1, RowDirection::Up},
             {RowRule::Size, 3, a, 3, RowDirection::Up},
             {RowRule::ReflectUnlessC0, 2, a, 2, RowDirection::Up},
             {RowRule::ExtrapolateIfC2, 1, a, 1, RowDirection::Up},
             {RowRule::Size, 0, a, 0, RowDirection::Up}}};
}
