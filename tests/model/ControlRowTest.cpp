#include "model/ControlRow.h"
#include "model/PatchTables.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

struct PartRows {
    TeapotPart part;
    int rowCount;
    uint32_t firstPatch;
    uint32_t endPatch;
};

constexpr PartRows kParts[] = {
    {TeapotPart::Body, 10, kBodyFirstPatch, kHandleFirstPatch},
    {TeapotPart::Handle, 7, kHandleFirstPatch, kSpoutFirstPatch},
    {TeapotPart::Spout, 7, kSpoutFirstPatch, kLidFirstPatch},
    {TeapotPart::Lid, 7, kLidFirstPatch, kPatchEnd},
};

constexpr float kNarrowRim = 2.0f;

std::atomic<float>& widthOf(TeapotProperties& record, TeapotPart part, int row)
{
    switch (part) {
    case TeapotPart::Body:
        return record.bodyDeltas.at(row);
    case TeapotPart::Handle:
        return record.handleDeltas.at(row);
    case TeapotPart::Spout:
        return record.spoutDeltas.at(row);
    case TeapotPart::Lid:
        break;
    }
    return record.lidDeltas.at(row);
}

// The points (one-based numbers) of the part's own patches that the change of one width moved. The
// rim starts narrower than the row below it, so that it is drawn at its own width throughout.
std::set<uint32_t> movedPoints(const PartRows& part, int row, float width)
{
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    record->copyFrom(TeapotProperties{});
    record->bodyDeltas[0].store(kNarrowRim);
    const std::vector<Vertex> before = generateSilently().patchPoints;
    widthOf(*record, part.part, row).store(width);
    const std::vector<Vertex> after = generateSilently().patchPoints;
    record->copyFrom(TeapotProperties{});
    std::set<uint32_t> moved;
    for (std::size_t entry = kPointsPerPatch * part.firstPatch; entry < kPointsPerPatch * part.endPatch; ++entry) {
        if (before[entry].pos != after[entry].pos) {
            moved.insert(patchIndices[entry]);
        }
    }
    return moved;
}

// Against the construction itself: changing a width moves exactly its row's points within the part
// (the handle and spout also follow a body row, at their ends on the body).
TEST(ControlRow, AWidthMovesItsRowsPointsAndNoOtherOfItsPart)
{
    TeapotProperties defaults;
    for (const PartRows& part : kParts) {
        for (int row = 0; row < part.rowCount; ++row) {
            // The lowest lid ring always takes the rim's width.
            if (part.part == TeapotPart::Lid && row == 6) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << "part " << static_cast<int>(part.part) << " row " << row);
            const float width = part.part == TeapotPart::Body && row == 0 ? kNarrowRim
                                                                           : widthOf(defaults, part.part, row).load();
            const float changed = width > 0.0f ? width * 0.8f : 0.5f;
            const ControlRow controlRow = ControlRow::of(part.part, row);
            std::set<uint32_t> expected;
            for (const auto& curve : controlRow.curveEntries()) {
                for (std::size_t entry : curve) {
                    expected.insert(patchIndices[entry]);
                }
            }
            const std::set<uint32_t> moved = movedPoints(part, row, changed);
            // Along a tube the first seam stays; everything the width moved is the row's.
            EXPECT_FALSE(moved.empty());
            EXPECT_TRUE(std::includes(expected.begin(), expected.end(), moved.begin(), moved.end()));
            const std::vector<std::size_t> points = controlRow.pointEntries();
            EXPECT_EQ(points.size(), controlRow.shape == RowShape::Ring ? 12u : 6u);
        }
    }
}

TEST(ControlRow, RowsSharedByTwoRingsAreAddressedInTheLowerRing)
{
    struct Case {
        TeapotPart part;
        int index;
        int firstPatch, row, patchCount;
    };
    const Case cases[] = {
        {TeapotPart::Body, 0, 0, 0, 4},  {TeapotPart::Body, 3, 4, 0, 4},   {TeapotPart::Body, 6, 8, 0, 4},
        {TeapotPart::Body, 9, 8, 3, 4},  {TeapotPart::Handle, 3, 14, 0, 2}, {TeapotPart::Handle, 6, 14, 3, 2},
        {TeapotPart::Spout, 1, 16, 1, 2}, {TeapotPart::Lid, 5, 24, 2, 4},   {TeapotPart::Lid, 6, 24, 3, 4},
    };
    for (const Case& c : cases) {
        const ControlRow row = ControlRow::of(c.part, c.index);
        EXPECT_EQ(row.firstPatch, c.firstPatch) << c.index;
        EXPECT_EQ(row.row, c.row) << c.index;
        EXPECT_EQ(row.patchCount, c.patchCount) << c.index;
    }
    EXPECT_THROW(ControlRow::of(TeapotPart::Body, 10), std::out_of_range);
    EXPECT_THROW(ControlRow::of(TeapotPart::Lid, 7), std::out_of_range);
    EXPECT_THROW(ControlRow::of(TeapotPart::Handle, -1), std::out_of_range);
}

} // namespace
