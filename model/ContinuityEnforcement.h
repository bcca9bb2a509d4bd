#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/ConstructionSequence.h"
#include "model/PatchPoints.h"
#include "model/TeapotProperties.h"
#include "model/Vertex.h"

constexpr int kRingPatchCount = 4; // body and lid rings go once around the z axis in four patches
constexpr int kTubePatchCount = 2; // handle and spout cross-sections are two halves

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
template <typename SizeRow, typename TipRule>
void buildRows(RowSequence steps, ContinuityClass continuityClass, int ringSize, std::vector<Vertex>& controlPoints,
               const PatchIndexTable& patchIndices, SizeRow&& sizeRow, TipRule&& tipRule)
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
