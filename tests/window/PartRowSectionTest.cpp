/*
 * Checks the slider section that PartRowSection::make derives from a property record for one
 * teapot part. A table runs through the combinations of part, continuity class and construction
 * mode, comparing heading, offered rows and selected slider ranges. The remaining tests cover row
 * names, classes and modes outside the known values, the widths that make itself stores in the
 * record, and the array behind each part's rows. The tests build their records afresh, since make
 * may write to the one it is given.
 */
#include "app/PartRowSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The slider expected for one row. Positions and limits are whole millionths of a width: the
// handle's 0.38 in C2 BottomUp appears in the table as 380000.
struct ExpectedRange {
    int n; // row number, from 1
    int32_t position;
    int32_t minimum;
    int32_t maximum;
};

// One combination and what its section must show. The class numbers 0 to 2 stand for C0 to C2, and
// the modes 0, 1 and 2 for TopDown, Center and BottomUp, as the headings spell out.
struct SectionCase {
    TeapotPart part;
    int32_t continuity;
    int32_t mode;
    const char* heading;
    // Compared as text with the result of rowNumbers, so it needs single spaces, numbers from 1
    // and the order in which the section lists its rows.
    const char* offeredRows;
    // Only the rows named here have their numbers compared; an empty list still leaves the heading
    // and the offered rows to be checked. A row named here must also stand in offeredRows, or the
    // lookup in the test fails.
    std::vector<ExpectedRange> ranges; // in slider units, from the default widths
};

// Every part, class and mode: the heading, the rows that get a slider, and the range of rows that
// exercise each range rule. The ranges were worked out in single precision from the default widths.
// The handle, spout and lid are built from the top in Center as in TopDown, and show TopDown's rows.
const std::vector<SectionCase> kSectionCases = {
    {TeapotPart::Body,
     0,
     0,
     "Body: Continuity C0 - Method: TopDown",
     "1 2 3 4 5 6 7 8 9 10",
     {{1, 2800000, 1800000, 3800000}}},
    {TeapotPart::Body, 0, 1, "Body: Continuity C0 - Method: Center", "1 2 3 4 5 6 7 8 9 10", {}},
    {TeapotPart::Body,
     0,
     2,
     "Body: Continuity C0 - Method: BottomUp",
     "1 2 3 4 5 6 7 8 9 10",
     {{10, 3000000, 2000000, 4000000}}},
    {TeapotPart::Body,
     1,
     0,
     "Body: Continuity C1 - Method: TopDown",
     "1 2 3 4 6 7 9 10",
     {{4, 3000000, 2000000, 4000000}}},
    {TeapotPart::Body,
     1,
     1,
     "Body: Continuity C1 - Method: Center",
     "1 2 4 5 6 7 9 10",
     {{4, 3000000, 2240000, 4000000}, {6, 4000000, 3000000, 5000000}}},
    {TeapotPart::Body,
     1,
     2,
     "Body: Continuity C1 - Method: BottomUp",
     "1 2 4 5 7 8 9 10",
     {{5, 3500000, 2500000, 4000000}}},
    {TeapotPart::Body, 2, 0, "Body: Continuity C2 - Method: TopDown", "1 2 3 4 7 10", {}},
    {TeapotPart::Body,
     2,
     1,
     "Body: Continuity C2 - Method: Center",
     "1 4 5 6 7 10",
     {{1, 2800000, 1800000, 3000000}, {10, 3000000, 2800000, 3200000}}},
    {TeapotPart::Body, 2, 2, "Body: Continuity C2 - Method: BottomUp", "1 4 7 8 9 10", {}},
    {TeapotPart::Handle,
     0,
     0,
     "Handle: Continuity C0 - Method: TopDown",
     "1 2 3 4 5 6 7",
     {{1, 265779, 65778, 465779}, {4, 300000, 70000, 700000}, {7, 203495, 5000, 350000}}},
    {TeapotPart::Handle,
     0,
     1,
     "Handle: Continuity C0 - Method: Center",
     "1 2 3 4 5 6 7",
     {{1, 265779, 65778, 465779}, {4, 300000, 70000, 700000}, {7, 203495, 5000, 350000}}},
    {TeapotPart::Handle,
     0,
     2,
     "Handle: Continuity C0 - Method: BottomUp",
     "1 2 3 4 5 6 7",
     {{3, 375000, 5000, 775000}}},
    {TeapotPart::Handle, 1, 0, "Handle: Continuity C1 - Method: TopDown", "1 2 3 4 6 7", {{4, 300000, 150000, 700000}}},
    {TeapotPart::Handle, 1, 1, "Handle: Continuity C1 - Method: Center", "1 2 3 4 6 7", {{4, 300000, 150000, 700000}}},
    {TeapotPart::Handle, 1, 2, "Handle: Continuity C1 - Method: BottomUp", "1 2 4 5 6 7", {{2, 301040, 5000, 701040}}},
    {TeapotPart::Handle,
     2,
     0,
     "Handle: Continuity C2 - Method: TopDown",
     "1 2 3 4 7",
     {{1, 265779, 65778, 465779}, {2, 301040, 5000, 701040}}},
    {TeapotPart::Handle,
     2,
     1,
     "Handle: Continuity C2 - Method: Center",
     "1 2 3 4 7",
     {{1, 265779, 65778, 465779}, {2, 301040, 5000, 701040}}},
    {TeapotPart::Handle,
     2,
     2,
     "Handle: Continuity C2 - Method: BottomUp",
     "1 4 5 6 7",
     {{4, 380000, 350000, 450000}, {7, 203495, 5000, 400000}}},
    {TeapotPart::Spout,
     0,
     0,
     "Spout: Continuity C0 - Method: TopDown",
     "1 2 3 4 5 6 7",
     {{1, 1245400, 1045399, 1280000}, {7, 400000, 5000, 800000}, {3, 125000, 5000, 525000}}},
    {TeapotPart::Spout,
     0,
     1,
     "Spout: Continuity C0 - Method: Center",
     "1 2 3 4 5 6 7",
     {{1, 1245400, 1045399, 1280000}, {7, 400000, 5000, 800000}, {3, 125000, 5000, 525000}}},
    {TeapotPart::Spout, 0, 2, "Spout: Continuity C0 - Method: BottomUp", "1 2 3 4 5 6 7", {}},
    {TeapotPart::Spout,
     1,
     0,
     "Spout: Continuity C1 - Method: TopDown",
     "1 2 3 4 6 7",
     {{1, 1245400, 1045399, 1280000}, {3, 125000, 5000, 1280000}}},
    {TeapotPart::Spout,
     1,
     1,
     "Spout: Continuity C1 - Method: Center",
     "1 2 3 4 6 7",
     {{1, 1245400, 1045399, 1280000}, {3, 125000, 5000, 1280000}}},
    {TeapotPart::Spout,
     1,
     2,
     "Spout: Continuity C1 - Method: BottomUp",
     "1 2 4 5 6 7",
     {{4, 600000, 400000, 1280000}, {2, 781025, 381025, 1181025}}},
    {TeapotPart::Spout,
     2,
     0,
     "Spout: Continuity C2 - Method: TopDown",
     "1 2 3 4", // the tip row follows row 6 there, whatever its width
     {{2, 781025, 681024, 881025}, {3, 125000, 24999, 225000}, {4, 600000, 400000, 800000}}},
    {TeapotPart::Spout,
     2,
     1,
     "Spout: Continuity C2 - Method: Center",
     "1 2 3 4", // the tip row follows row 6 there, whatever its width
     {{2, 781025, 681024, 881025}, {3, 125000, 24999, 225000}, {4, 600000, 400000, 800000}}},
    {TeapotPart::Spout,
     2,
     2,
     "Spout: Continuity C2 - Method: BottomUp",
     "1 4 5 6 7",
     {{4, 600000, 500000, 700000}, {5, 725243, 625242, 825243}, {1, 1245400, 1045399, 1280000}}},
    {TeapotPart::Lid,
     0,
     0,
     "Lid: Continuity C0 - Method: TopDown",
     "1 2 3 4 5 6",
     {{1, 0, 5000, 400000},
      {2, 1600000, 1200000, 2000000},
      {4, 400000, 200000, 600000},
      {6, 2600000, 2399999, 2800000}}},
    {TeapotPart::Lid,
     0,
     1,
     "Lid: Continuity C0 - Method: Center",
     "1 2 3 4 5 6",
     {{1, 0, 5000, 400000},
      {2, 1600000, 1200000, 2000000},
      {4, 400000, 200000, 600000},
      {6, 2600000, 2399999, 2800000}}},
    {TeapotPart::Lid, 0, 2, "Lid: Continuity C0 - Method: BottomUp", "1 2 3 4 5 6", {{5, 800000, 5000, 1800000}}},
    {TeapotPart::Lid,
     1,
     0,
     "Lid: Continuity C1 - Method: TopDown",
     "1 2 3 4 6",
     {{6, 2600000, 2199999, 3000000}, {4, 400000, 200000, 600000}}},
    {TeapotPart::Lid,
     1,
     1,
     "Lid: Continuity C1 - Method: Center",
     "1 2 3 4 6",
     {{6, 2600000, 2199999, 3000000}, {4, 400000, 200000, 600000}}},
    {TeapotPart::Lid, 1, 2, "Lid: Continuity C1 - Method: BottomUp", "1 2 4 5 6", {{4, 400000, 300000, 600000}}},
    {TeapotPart::Lid, 2, 0, "Lid: Continuity C2 - Method: TopDown", "1 2 3 4", {{3, 0, 5000, 300000}}},
    {TeapotPart::Lid, 2, 1, "Lid: Continuity C2 - Method: Center", "1 2 3 4", {{3, 0, 5000, 300000}}},
    {TeapotPart::Lid,
     2,
     2,
     "Lid: Continuity C2 - Method: BottomUp",
     "1 4 5 6",
     {{1, 0, 5000, 400000}, {4, 400000, 300000, 600000}}},
};

// Joins the section's rows in their own order, turning indices from 0 into numbers from 1: the
// indices 0, 3 and 6 give "1 4 7". A section without rows gives an empty string.
std::string rowNumbers(const PartRowSection& section)
{
    std::ostringstream numbers;
    for (const PartRowSection::Row& row : section.rows) {
        // The write position is still 0 before the first number, so the space goes only between
        // numbers.
        numbers << (numbers.tellp() > 0 ? " " : "") << row.row + 1;
    }
    return numbers.str();
}

// Builds a record with default widths in which only the given part's class and mode are set. The
// numbers are stored unchecked, which lets tests pass values such as class 3 or mode 7.
std::unique_ptr<TeapotProperties> recordWith(TeapotPart part, int32_t continuity, int32_t mode)
{
    auto record = std::make_unique<TeapotProperties>();
    record->continuityClass[partIndex(part)].store(continuity);
    record->constructionMode[partIndex(part)].store(mode);
    return record;
}

// Walks the whole table. The traces add the heading and row number to a failure message, as the
// assertions themselves are the same for each entry. A failed ASSERT ends the test, so later
// entries are then not reported, while a failed EXPECT lets the walk go on.
TEST(PartRowSection, OffersTheFreeRowsOfEveryPartClassAndModeWithTheirRanges)
{
    for (const SectionCase& c : kSectionCases) {
        SCOPED_TRACE(c.heading);
        const auto record = recordWith(c.part, c.continuity, c.mode);
        const std::optional<PartRowSection> section = PartRowSection::make(*record, c.part);
        ASSERT_TRUE(section.has_value());
        EXPECT_EQ(section->heading, c.heading);
        EXPECT_EQ(rowNumbers(*section), c.offeredRows);
        // The spacer is expected for the body alone, and there only in C1 and C2; a body in C0 and
        // the other three parts go without.
        EXPECT_EQ(section->spacerBeforeHeading, c.part == TeapotPart::Body && c.continuity != 0);
        for (const PartRowSection::Row& row : section->rows) {
            // The cast ties the two enumerations together: the slider kind of a part must have the
            // same number as the part. Reordering one of them without the other breaks this.
            EXPECT_EQ(row.kind, static_cast<SliderKind>(c.part));
            // Covers the offered rows that have no entry in the table too. The position is
            // deliberately left out, as it may lie outside the limits: row 1 of the lid has
            // position 0 with a minimum of 5000.
            EXPECT_LE(row.minimum, row.maximum) << row.stem;
        }
        for (const ExpectedRange& expected : c.ranges) {
            SCOPED_TRACE("row " + std::to_string(expected.n));
            // The table counts rows from 1 and the section from 0, so entry 4 looks for row index
            // 3. Searching by index is needed because rows can be absent: in body C2 BottomUp, row
            // 7 is the third one offered.
            const auto row = std::find_if(section->rows.begin(), section->rows.end(),
                                          [&](const PartRowSection::Row& r) { return r.row == expected.n - 1; });
            // Must stop the test here, since the lines below dereference the iterator.
            ASSERT_NE(row, section->rows.end());
            EXPECT_EQ(row->position, expected.position);
            EXPECT_EQ(row->minimum, expected.minimum);
            EXPECT_EQ(row->maximum, expected.maximum);
        }
    }
}

// Relies on the default record offering all the rows of each part, as the C0 entries in the table
// do. For the body, the numbering starts again after the fourth row: row 4 is "Rim Part 4" and row
// 5 is "Body Part 1".
TEST(PartRowSection, NamesRowsByPartWithTheRimApartFromTheBody)
{
    TeapotProperties record;
    const auto stems = [&](TeapotPart part) {
        const std::optional<PartRowSection> section = PartRowSection::make(record, part);
        std::string joined;
        // Joining the names into one string checks their number, order and spelling in a single
        // comparison.
        for (const PartRowSection::Row& row : section->rows) {
            joined += row.stem + "|";
        }
        return joined;
    };
    EXPECT_EQ(stems(TeapotPart::Body),
              "Rim Part 1|Rim Part 2|Rim Part 3|Rim Part 4|Body Part 1|Body Part 2|"
              "Body Part 3|Body Part 4|Body Part 5|Body Part 6|");
    EXPECT_EQ(stems(TeapotPart::Handle),
              "Handle Part 1|Handle Part 2|Handle Part 3|Handle Part 4|Handle Part 5|Handle Part 6|Handle Part 7|");
    EXPECT_EQ(stems(TeapotPart::Spout),
              "Spout Part 1|Spout Part 2|Spout Part 3|Spout Part 4|Spout Part 5|Spout Part 6|Spout Part 7|");
    EXPECT_EQ(stems(TeapotPart::Lid), "Lid Part 1|Lid Part 2|Lid Part 3|Lid Part 4|Lid Part 5|Lid Part 6|");
}

// Tries a class below the range, the first one above it and one far above. Besides the missing
// section, it looks at row 4 of the handle and row 5 of the lid, the two widths that make
// overwrites in C2, to see that they still have their defaults.
TEST(PartRowSection, GivesNoSectionAndWritesNothingForAClassOutsideC0ToC2)
{
    for (int32_t continuity : {-1, 3, 100}) {
        for (TeapotPart part : {TeapotPart::Body, TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid}) {
            const auto record = recordWith(part, continuity, 1);
            EXPECT_FALSE(PartRowSection::make(*record, part).has_value());
            const TeapotProperties defaults;
            EXPECT_EQ(record->handleDeltas[3].load(), defaults.handleDeltas[3].load());
            EXPECT_EQ(record->lidDeltas[4].load(), defaults.lidDeltas[4].load());
        }
    }
}

// In C2, make sets row 4 of the handle to 0.38 and row 5 of the lid to 0.6, but only if the row
// gets a slider. The table offers the handle's row 4 in all three modes, yet the lid's row 5 only
// in BottomUp, so 0.9 survives in the lid's other two modes.
TEST(PartRowSection, StoresTheFixedC2WidthsOnlyWhereTheirRowIsOffered)
{
    struct WriteCase {
        TeapotPart part;
        int32_t mode;
        // Counted from 0, as rowWidth takes it: 3 is the handle's row 4.
        int row;
        // Differs from the fixed width, so that a missing write shows. The handle's values lie on
        // both sides of 0.38, which shows that the width is replaced whether it was smaller or
        // larger.
        float before;
        float after;
    };
    const WriteCase cases[] = {
        {TeapotPart::Handle, 0, 3, 0.1f, 0.38f},
        {TeapotPart::Handle, 1, 3, 0.44f, 0.38f},
        {TeapotPart::Handle, 2, 3, 0.3f, 0.38f},
        {TeapotPart::Lid, 0, 4, 0.9f, 0.9f}, // row 5 follows the continuity rules in TopDown
        {TeapotPart::Lid, 1, 4, 0.9f, 0.9f}, // Center shows TopDown's rows: row 5 follows from C2
        {TeapotPart::Lid, 2, 4, 0.1f, 0.6f},
    };
    for (const WriteCase& c : cases) {
        const auto record = recordWith(c.part, 2, c.mode);
        // Has to come before make, which does the overwriting while it builds the section.
        PartRowSection::rowWidth(*record, c.part, c.row).store(c.before);
        const std::optional<PartRowSection> section = PartRowSection::make(*record, c.part);
        ASSERT_TRUE(section.has_value());
        // An exact comparison is right here, because the width is expected to be the very float
        // that was stored, with no arithmetic on it.
        EXPECT_EQ(PartRowSection::rowWidth(*record, c.part, c.row).load(), c.after)
            << section->heading << " row " << c.row + 1;

        // An opened or restored design keeps its widths as they are.
        const auto kept = recordWith(c.part, 2, c.mode);
        PartRowSection::rowWidth(*kept, c.part, c.row).store(c.before);
        // With false as the third argument, make still returns a section but leaves the width
        // alone: the handle's 0.1 stays 0.1 instead of becoming 0.38.
        ASSERT_TRUE(PartRowSection::make(*kept, c.part, false).has_value());
        EXPECT_EQ(PartRowSection::rowWidth(*kept, c.part, c.row).load(), c.before);
    }
}

// Uses the body in C2 because the three modes offer different rows there: TopDown "1 2 3 4 7 10",
// Center "1 4 5 6 7 10" and BottomUp "1 4 7 8 9 10". Equal row lists therefore show that mode 7
// really took the BottomUp branch, not just its heading.
TEST(PartRowSection, TreatsAModeOutsideTheKnownOnesAsBottomUp)
{
    const auto stray = recordWith(TeapotPart::Body, 2, 7);
    const auto bottomUp = recordWith(TeapotPart::Body, 2, 2);
    const std::optional<PartRowSection> straySection = PartRowSection::make(*stray, TeapotPart::Body);
    const std::optional<PartRowSection> bottomUpSection = PartRowSection::make(*bottomUp, TeapotPart::Body);
    EXPECT_EQ(straySection->heading, "Body: Continuity C2 - Method: BottomUp");
    EXPECT_EQ(rowNumbers(*straySection), rowNumbers(*bottomUpSection));
}

// Compares addresses rather than values, so a copy or an equal width in another part's array would
// not pass. The tests above depend on this when they store widths through the returned reference.
TEST(PartRowSection, RowWidthAddressesEachPartsOwnArray)
{
    TeapotProperties record;
    EXPECT_EQ(&PartRowSection::rowWidth(record, TeapotPart::Body, 9), &record.bodyDeltas[9]);
    EXPECT_EQ(&PartRowSection::rowWidth(record, TeapotPart::Handle, 0), &record.handleDeltas[0]);
    EXPECT_EQ(&PartRowSection::rowWidth(record, TeapotPart::Spout, 6), &record.spoutDeltas[6]);
    EXPECT_EQ(&PartRowSection::rowWidth(record, TeapotPart::Lid, 3), &record.lidDeltas[3]);
    // The handle has seven rows, so index 7 is the first one past its end and must throw instead
    // of reaching into neighbouring memory.
    EXPECT_THROW(PartRowSection::rowWidth(record, TeapotPart::Handle, 7), std::out_of_range);
}

} // namespace
