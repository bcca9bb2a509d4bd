/*
 * Checks how teapot properties become corrected figures, console lines and meshes, at three
 * depths. The ShapeCorrections tests take a snapshot of a local record, run applyCorrections on it
 * and on a copy of the control point table, and compare single figures. The ShapeConstruction
 * tests pass a local record to construct() and read the console text and control points it
 * returns. The SharedRecordTest tests run a whole generation, which takes its settings from the
 * shared record, so their fixture resets that record first and puts it back afterwards.
 * CorrectionCase, AttachmentCase and ControlRangeRecords supply the inputs for the tests that
 * loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "ConstructionTestSupport.h"
#include "model/TeapotMeshGenerator.h"

namespace {

// One generation of the default record, console output in full.
const char* const kDefaultListing = "\n"
                                    "BODY -> CLASS: C0, MODE TOPDOWN\n"
                                    "*** DELTA: 2.675\n"
                                    "*** DELTA: 2.675\n"
                                    "*** DELTA: 2.875\n"
                                    "*** DELTA: 3\n"
                                    "*** DELTA: 3.5\n"
                                    "*** DELTA: 4\n"
                                    "*** DELTA: 4\n"
                                    "*** DELTA: 4\n"
                                    "*** DELTA: 3\n"
                                    "*** DELTA: 3\n"
                                    "Patch 0 row 0 Delta = 2.675\n"
                                    "Patch 0 row 1 Delta = 2.675\n"
                                    "Patch 0 row 2 Delta = 2.875\n"
                                    "Patch 4 row 0 Delta = 3\n"
                                    "Patch 4 row 1 Delta = 3.5\n"
                                    "Patch 4 row 2 Delta = 4\n"
                                    "Patch 8 row 0 Delta = 4\n"
                                    "Patch 8 row 1 Delta = 4\n"
                                    "Patch 8 row 2 Delta = 3\n"
                                    "Patch 8 row 3 Delta = 3\n"
                                    "HANDLE -> CLASS: C0, MODE TOPDOWN\n"
                                    "Patch 12 row 0 Delta = 0.265779\n"
                                    "Patch 12 row 1 Delta = 0.30104\n"
                                    "Patch 12 row 2 Delta = 0.375\n"
                                    "Patch 14 row 0 Delta = 0.3\n"
                                    "Patch 14 row 1 Delta = 0.375\n"
                                    "Patch 14 row 2 Delta = 0.240117\n"
                                    "Patch 14 row 3 Delta = 0.203495\n"
                                    "SPOUT -> CLASS: C0, MODE TOPDOWN\n"
                                    "Patch 16 row 0 Delta = 1.2454\n"
                                    "Patch 16 row 1 Delta = 0.781025\n"
                                    "Patch 16 row 2 Delta = 0.125\n"
                                    "Patch 18 row 0 Delta = 0.6\n"
                                    "Patch 18 row 1 Delta = 0.725243\n"
                                    "Patch 18 row 2 Delta = 0.551277\n"
                                    "Patch 18 row 3 Delta = 0.4\n"
                                    "LID -> CLASS: C0, MODE TOPDOWN\n"
                                    "Patch 20 row 0 Delta = 0\n"
                                    "Patch 20 row 1 Delta = 1.6\n"
                                    "Patch 20 row 2 Delta = 0\n"
                                    "Patch 24 row 0 Delta = 0.4\n"
                                    "Patch 24 row 1 Delta = 0.8\n"
                                    "Patch 24 row 2 Delta = 2.6\n"
                                    "Patch 24 row 3 Delta = 2.675\n"
                                    "\n";

// Generations through the shared record, which each test edits and which is restored after it.
class SharedRecordTest : public ::testing::Test {
protected:
    // The save has to come before the reset: the other way round, TearDown would put the defaults
    // back instead of the values found here.
    void SetUp() override { saved.copyFrom(*record); record->copyFrom(TeapotProperties{}); }
    void TearDown() override { record->copyFrom(saved); }

    // Runs one generation into the fixture's lists and returns what it printed. The capture must
    // be constructed before the generation starts and read before it goes out of scope. An
    // exception from the generation passes through to the test, with the capture destroyed on the
    // way.
    std::string generate()
    {
        const ConsoleCapture capture;
        generateTeapotMesh(vertexLists, indexLists);
        return capture.text();
    }

    // The pointer is const but the record behind it is not: tests write straight into the shared
    // instance.
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    TeapotProperties saved;
    // Both lists live as long as one test, so successive generate() calls work on the same lists.
    // The tests for a failed generation and for repeated records rely on that.
    VertexLists vertexLists;
    IndexLists indexLists;
};

TEST_F(SharedRecordTest, DefaultGenerationPrintsTheFullListing)
{
    EXPECT_EQ(generate(), kDefaultListing);
}

TEST_F(SharedRecordTest, ReportFollowsTheClosingEmptyLineWhenEnabled)
{
    record->verifyContinuity.store(true);
    // With class 0 selected the check has nothing to add, so the output must equal the plain
    // listing although verification is on.
    record->verifyClass.store(0);
    EXPECT_EQ(generate(), kDefaultListing);

    record->verifyClass.store(1);
    const std::string text = generate();
    // rfind with position 0 can match only at the start, so this is a prefix test. It is an ASSERT
    // because substr below throws when the text is shorter than the listing.
    ASSERT_EQ(text.rfind(kDefaultListing, 0), 0u);
    const std::string report = text.substr(std::string(kDefaultListing).size());
    EXPECT_EQ(report.rfind(" VIOLAZIONE CLASSE C1 VERTICALE  \n", 0), 0u);
    // Equal counts mean that no violation of another kind is reported. The next expectation keeps
    // this from passing with zero on both sides.
    EXPECT_EQ(countLines(report, "VIOLAZIONE"), countLines(report, " VIOLAZIONE CLASSE C1 VERTICALE  "));
    EXPECT_GT(countLines(report, "VIOLAZIONE"), 0);
}

// Which corrections a combination of classes and modes triggers.
struct CorrectionCase {
    const char* name;
    ContinuityClass bodyClass;
    ConstructionMode bodyMode;
    ContinuityClass handleClass;
    ConstructionMode handleMode;
    ContinuityClass spoutClass;
    ConstructionMode spoutMode;
    // handleOffsets[0] goes from 0.2 to about -0.1. In the table the body triggers this, in C1 or
    // C2 with TopDown, and not the handle's own class.
    bool handleTopLowered;
    // The twelve points of kBottomRing go from z = 0.15 to -1.85. C1 is not enough here: the body
    // must be C2 with TopDown.
    bool bottomRingLowered;
    // Point 132 goes from z = 2.25 to 2.05, for a C2 handle in TopDown or Center.
    bool point132Dropped;
    // Point 148 goes from z = 1.35 to 1.5, for a C2 handle in BottomUp, the mode that leaves point
    // 132 alone.
    bool point148Raised;
    // One flag for four effects that must come together: point 177, spoutDeltas[2],
    // spoutExtraScale and spoutZFactor.
    bool spoutTipCornerMoved;
};

// Each row after the first changes a single part and leaves the others at C0 TopDown, so a
// correction triggered by the wrong part shows up as a wrong flag. The values are positional:
// class and mode of body, handle and spout, then the five flags in the order of the struct.
const CorrectionCase kCorrectionCases[] = {
    {"defaults", C0, TopDown, C0, TopDown, C0, TopDown, false, false, false, false, false},
    {"body C1 TopDown", C1, TopDown, C0, TopDown, C0, TopDown, true, false, false, false, false},
    {"body C2 TopDown", C2, TopDown, C0, TopDown, C0, TopDown, true, true, false, false, false},
    {"body C2 Center", C2, Center, C0, TopDown, C0, TopDown, false, false, false, false, false},
    {"body C2 BottomUp", C2, BottomUp, C0, TopDown, C0, TopDown, false, false, false, false, false},
    {"handle C2 TopDown", C0, TopDown, C2, TopDown, C0, TopDown, false, false, true, false, false},
    {"handle C2 Center", C0, TopDown, C2, Center, C0, TopDown, false, false, true, false, false},
    {"handle C2 BottomUp", C0, TopDown, C2, BottomUp, C0, TopDown, false, false, false, true, false},
    {"handle C1 TopDown", C0, TopDown, C1, TopDown, C0, TopDown, false, false, false, false, false},
    {"spout C2 TopDown", C0, TopDown, C0, TopDown, C2, TopDown, false, false, false, false, true},
    // The corner, the narrow row and the shift belong to the TopDown spout alone.
    {"spout C2 Center", C0, TopDown, C0, TopDown, C2, Center, false, false, false, false, false},
    {"spout C1 TopDown", C0, TopDown, C0, TopDown, C1, TopDown, false, false, false, false, false},
};

// Point numbers count from 1, so point 132 is points[131], and 0 is not a valid number. All three
// coordinates are compared exactly, without a tolerance.
void expectPoint(const std::vector<Vertex>& points, int number, const Point3& expected)
{
    // The failing expectation sits in this helper, so the trace is what tells which point it was
    // about.
    SCOPED_TRACE("point " + std::to_string(number));
    EXPECT_EQ(points[number - 1].pos, expected);
}

TEST(ShapeCorrections, FollowClassAndMode)
{
    constexpr std::array<int, 12> kBottomRing{{93, 94, 95, 96, 103, 104, 105, 112, 113, 114, 119, 120}};
    for (const CorrectionCase& testCase : kCorrectionCases) {
        SCOPED_TRACE(testCase.name);
        TeapotProperties properties;
        setPart(properties, TeapotPart::Body, testCase.bodyClass, testCase.bodyMode);
        setPart(properties, TeapotPart::Handle, testCase.handleClass, testCase.handleMode);
        setPart(properties, TeapotPart::Spout, testCase.spoutClass, testCase.spoutMode);
        ConstructionValues values = takeSnapshot(properties);
        // applyCorrections changes its arguments in place. Working on a copy made afresh for each
        // case keeps one case from adding to another and leaves the table usable as the reference
        // below.
        std::vector<Vertex> points(controlPointTable.begin(), controlPointTable.end());
        applyCorrections(values, points);

        // The float step: 0.2f - 0.3f, about -0.1.
        EXPECT_EQ(values.handleOffsets[0], testCase.handleTopLowered ? 0.2f - 0.3f : 0.2f);
        if (testCase.handleTopLowered) {
            // The comparison above repeats the arithmetic; this one ties the result to the plain
            // figure.
            EXPECT_NEAR(values.handleOffsets[0], -0.1f, 1e-7f);
        }
        // Steps through double precision: widened, the double constant applied, rounded back.
        for (int number : kBottomRing) {
            // Starting from the table's position means that x and y must come through unchanged;
            // only z is replaced by the expected height.
            Point3 expected = controlPointTable[number - 1].pos;
            expected[2] = testCase.bottomRingLowered ? static_cast<float>(0.15f - 2.0) : 0.15f;
            expectPoint(points, number, expected);
        }
        expectPoint(points, 132,
                    {-3.0f, 0.0f, testCase.point132Dropped ? static_cast<float>(2.25f - 0.2) : 2.25f});
        expectPoint(points, 148, {-3.0f, 0.0f, testCase.point148Raised ? static_cast<float>(1.35f + 0.15) : 1.35f});
        if (testCase.spoutTipCornerMoved) {
            // The corrected x is 2.7 + 0.4 = 3.1 while the uncorrected x is 3.3, so it is not a
            // step from the point's own x. For z it is 2.4 - 0.4 = 2.0. These two sums stay in
            // float, unlike the two values below, which go through double.
            expectPoint(points, 177, {2.7f + 0.4f, 0.0f, 2.4f - 0.4f});
            EXPECT_EQ(values.spoutDeltas[2], static_cast<float>(0.125f + 0.4));
            EXPECT_EQ(values.spoutExtraScale, static_cast<float>(0.0f - 0.2));
            EXPECT_EQ(values.spoutZFactor, 0.8f);
        } else {
            expectPoint(points, 177, {3.3f, 0.0f, 2.4f});
            EXPECT_EQ(values.spoutDeltas[2], 0.125f);
            EXPECT_EQ(values.spoutExtraScale, 0.0f);
            EXPECT_EQ(values.spoutZFactor, 1.0f);
        }
    }
}

TEST(ShapeCorrections, FiguresOfTheDefaultTable)
{
    TeapotProperties properties;
    // C2 TopDown on all parts brings the body, handle and spout corrections into one run. The
    // figures are written as plain decimals, so a wrong constant cannot hide behind the same
    // expression in the test.
    setAllParts(properties, C2, TopDown);
    ConstructionValues values = takeSnapshot(properties);
    std::vector<Vertex> points(controlPointTable.begin(), controlPointTable.end());
    applyCorrections(values, points);

    EXPECT_NEAR(points[132 - 1].pos[2], 2.05f, 1e-6f);
    EXPECT_NEAR(points[177 - 1].pos[0], 3.1f, 1e-6f);
    EXPECT_NEAR(points[177 - 1].pos[2], 2.0f, 1e-6f);
    EXPECT_NEAR(points[93 - 1].pos[2], -1.85f, 1e-6f);
    EXPECT_NEAR(values.handleOffsets[0], -0.1f, 1e-7f);

    properties.constructionMode[partIndex(TeapotPart::Handle)].store(static_cast<int32_t>(BottomUp));
    // The new snapshot picks up the mode just stored, and the new copy of the table drops what the
    // first run changed.
    values = takeSnapshot(properties);
    points.assign(controlPointTable.begin(), controlPointTable.end());
    applyCorrections(values, points);
    EXPECT_NEAR(points[148 - 1].pos[2], 1.5f, 1e-6f);
}

// Slider values for which the double-precision step and a plain float step give different bits.
TEST(ShapeCorrections, SpoutCorrectionsRoundThroughDouble)
{
    constexpr float kRowTwo = 0.025005f;
    constexpr float kShift = 0.2f;
    const float rowTwo = static_cast<float>(static_cast<double>(kRowTwo) + 0.4);
    // 0.2f widened to double is slightly more than 0.2, so about 3e-9 is left here, where the
    // plain float subtraction gives exactly 0.
    const float shift = static_cast<float>(static_cast<double>(kShift) - 0.2);
    // Preconditions of the test: if both ways of rounding gave the same bits, the expectations at
    // the end could not tell them apart.
    ASSERT_NE(rowTwo, kRowTwo + 0.4f);
    ASSERT_NE(shift, kShift - 0.2f);

    TeapotProperties properties;
    setPart(properties, TeapotPart::Spout, C2, TopDown);
    properties.spoutDeltas[2].store(kRowTwo);
    properties.spoutExtraScale.store(kShift);
    ConstructionValues values = takeSnapshot(properties);
    std::vector<Vertex> points(controlPointTable.begin(), controlPointTable.end());
    applyCorrections(values, points);
    EXPECT_EQ(values.spoutDeltas[2], rowTwo);
    EXPECT_EQ(values.spoutExtraScale, shift);
}

TEST(ShapeConstruction, RimNeverWiderThanTheRowBelowAndLowestLidRingFollowsIt)
{
    TeapotProperties properties;
    // The rim is asked to be 3.2 wide over a next row of 2.675, and the lowest lid ring 1.0. Both
    // must come out at 2.675.
    properties.bodyDeltas[0].store(3.2f);
    properties.lidDeltas[6].store(1.0f);
    const ConstructedShape shape = construct(properties);

    EXPECT_EQ(countLines(shape.console, "*** DELTA: 3.2"), 0);
    // One line for the rim and one for the row below it, as in the default listing.
    EXPECT_EQ(countLines(shape.console, "*** DELTA: 2.675"), 2);
    EXPECT_EQ(countLines(shape.console, "Patch 0 row 0 Delta = 2.675"), 1);
    EXPECT_EQ(countLines(shape.console, "Patch 24 row 3 Delta = 2.675"), 1);
    // The limit applies to the values the construction works with; the record keeps what was asked
    // for.
    EXPECT_EQ(properties.bodyDeltas[0].load(), 3.2f);
    EXPECT_EQ(properties.lidDeltas[6].load(), 1.0f);

    // Both rings end at radius 2.675 / 2 along +x.
    const ConstPatchPoints P(shape.controlPoints, patchIndices);
    EXPECT_EQ(P(0, 0, 0)[0], 2.675f * 0.5f);
    EXPECT_EQ(P(24, 3, 0)[0], 2.675f * 0.5f);
}

TEST(ShapeConstruction, PartLinesNameClassAndMode)
{
    TeapotProperties properties;
    setPart(properties, TeapotPart::Body, C2, Center);
    setPart(properties, TeapotPart::Handle, C1, BottomUp);
    // 7 is none of the modes. It is stored as a raw number because setPart takes a
    // ConstructionMode.
    properties.constructionMode[partIndex(TeapotPart::Spout)].store(7);
    const ConstructedShape shape = construct(properties);

    // Position 0 means that nothing is printed before the body's line, not even the empty line
    // that opens a whole generation.
    EXPECT_EQ(shape.console.find("BODY -> CLASS: C2, MODE CENTER\n"), 0u);
    EXPECT_EQ(countLines(shape.console, "HANDLE -> CLASS: C1, MODE BOTTOMUP"), 1);
    // A mode that is not recognised is printed as BOTTOMUP.
    EXPECT_EQ(countLines(shape.console, "SPOUT -> CLASS: C0, MODE BOTTOMUP"), 1);
    EXPECT_EQ(countLines(shape.console, "LID -> CLASS: C0, MODE TOPDOWN"), 1);
    // An unknown mode attaches the spout but builds none of its rows.
    EXPECT_EQ(countLines(shape.console, "Patch 16 "), 0);
    EXPECT_EQ(countLines(shape.console, "Patch 18 "), 0);
}

// Center is a mode of every part: the part lines name it whatever the part, and the handle, spout
// and lid build their rows from the top in it, as TopDown does.
TEST(ShapeConstruction, CenterIsPrintedForEveryPartAndTwoRingPartsBuildFromTheTop)
{
    const struct {
        TeapotPart part;
        const char* line;
        // Start of the first row line expected after the part's line. For the body this is the
        // middle ring, patch 4, and not the rim; for the other parts it is row 0 of their upper
        // ring.
        const char* firstRow;
    } cases[] = {
        {TeapotPart::Body, "BODY -> CLASS: C1, MODE CENTER", "Patch 4 row 0 "},
        {TeapotPart::Handle, "HANDLE -> CLASS: C1, MODE CENTER", "Patch 12 row 0 "},
        {TeapotPart::Spout, "SPOUT -> CLASS: C1, MODE CENTER", "Patch 16 row 0 "},
        {TeapotPart::Lid, "LID -> CLASS: C1, MODE CENTER", "Patch 20 row 0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TeapotProperties properties;
        setPart(properties, c.part, C1, Center);
        const ConstructedShape shape = construct(properties);
        // The appended line end makes the match cover the line up to its end, so nothing may
        // follow the mode.
        const std::size_t partLine = shape.console.find(std::string(c.line) + "\n");
        ASSERT_NE(partLine, std::string::npos);
        const std::size_t rowLines = shape.console.find("Patch ", partLine);
        // Both searches start at the part's line. Landing on the same position means that the
        // first row printed is the expected one.
        EXPECT_EQ(shape.console.find(c.firstRow, partLine), rowLines) << "not built in the Center order";
    }
}

TEST(ShapeConstruction, ShowOriginalTessellatesTheTableSilently)
{
    TeapotProperties properties;
    properties.showOriginal.store(true);
    // These settings would trigger corrections in the body, handle and spout, so finding the bare
    // table afterwards shows that showOriginal bypasses them.
    setAllParts(properties, C2, TopDown);
    const ConstructedShape shape = construct(properties);
    EXPECT_EQ(shape.console, "");
    EXPECT_TRUE(sameVertices(shape.controlPoints, {controlPointTable.begin(), controlPointTable.end()}));
}

TEST_F(SharedRecordTest, GenerationLeavesTheRecordBitForBitUnchanged)
{
    // Every correction and every writable working copy in play.
    setAllParts(*record, C2, TopDown);
    // Two widths that the construction replaces by 2.675 for its own use; a replacement written
    // back to the record would change the image.
    record->bodyDeltas[0].store(3.2f);
    record->lidDeltas[6].store(1.0f);
    record->verifyContinuity.store(true);
    // Taken after the last edit, so that any difference found later comes from the generation.
    const RecordImage before = recordImage(*record);
    generate();
    EXPECT_EQ(recordImage(*record), before);
}

// An attachment row past the surface list ends the generation; the mesh of the one before stays.
struct AttachmentCase {
    const char* name;
    // A pointer to member lets one loop store the bad row in a different field of the record for
    // each case.
    std::atomic<int32_t> TeapotProperties::*field;
    int32_t row;
};

TEST_F(SharedRecordTest, AttachmentOutsideTheSurfaceKeepsThePreviousMesh)
{
    const AttachmentCase cases[] = {
        {"handle top below the list", &TeapotProperties::handleMoveTop, -200},
        {"handle base past the list", &TeapotProperties::handleMoveBase, 400},
        {"spout past the list", &TeapotProperties::spoutMove, 1000},
    };
    // Gives the lists a real mesh to keep; without it the comparisons below would only compare
    // empty lists.
    generate();
    const VertexLists previousVertices = vertexLists;
    const IndexLists previousIndices = indexLists;
    for (const AttachmentCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Removes the previous case's bad row, so that each exception comes from the field under
        // test.
        record->copyFrom(TeapotProperties{});
        ((*record).*testCase.field).store(testCase.row);
        EXPECT_THROW(generate(), std::out_of_range);
        for (std::size_t list = 0; list < vertexLists.size(); ++list) {
            EXPECT_TRUE(sameVertices(vertexLists[list], previousVertices[list]));
            EXPECT_EQ(indexLists[list], previousIndices[list]);
        }
    }
}

// Records the controls can produce: every slider anywhere in its range, every class and mode.
class ControlRangeRecords {
public:
    // The same seed repeats the same records with the same standard library. The mapping done by
    // uniform_int_distribution is left to the implementation, so another library may give other
    // records.
    explicit ControlRangeRecords(unsigned seed) : random(seed) {}

    // The values depend on the order of the draws: adding, removing or moving a pick changes
    // everything drawn after it, in this record and in the following ones.
    void fill(TeapotProperties& properties)
    {
        // moveRows takes the present width as the middle of its range, so without this reset the
        // widths would wander further from the defaults with each record.
        properties.copyFrom(TeapotProperties{});
        for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
            properties.continuityClass[part].store(pick(0, 2));
            properties.constructionMode[part].store(pick(0, 2));
        }
        // Around the defaults, as far as the widest range any class gives the row.
        moveRows(properties.bodyDeltas, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        moveRows(properties.handleDeltas, {0.2f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f});
        moveRows(properties.spoutDeltas, {0.2f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f});
        moveRows(properties.lidDeltas, {0.4f, 0.4f, 1.0f, 0.2f, 1.0f, 0.4f, 0.4f});
        // Whole steps divided by ten: 7 to 15 gives 0.7 to 1.5 in steps of 0.1. The extra scales
        // below are drawn the same way.
        properties.heightScale.store(static_cast<float>(pick(7, 15)) / 10.0f);
        properties.handleExtraScale.store(static_cast<float>(pick(-4, 5)) / 10.0f);
        properties.handleMoveBase.store(pick(0, 13));
        properties.handleMoveTop.store(pick(3, 16));
        properties.spoutExtraScale.store(static_cast<float>(pick(-5, 5)) / 10.0f);
        properties.spoutMove.store(pick(0, 12));
        properties.verifyContinuity.store(false);
        // Drawn as well, so that the run switches between meshes with and without the control net.
        properties.showControlPoints.store(pick(0, 1) == 1);
    }

private:
    // Both ends are included, and low must not exceed high. The engine is the only state carried
    // from one draw to the next.
    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); }

    // A slider position is the width in millionths; untouched rows keep their default.
    template <std::size_t N>
    void moveRows(std::array<std::atomic<float>, N>& rows, const std::array<float, N>& halfWidths)
    {
        for (std::size_t row = 0; row < N; ++row) {
            // One row in five, on average, stays at its default.
            if (pick(0, 4) == 0) {
                continue;
            }
            const float width = rows[row].load();
            // A lower end at or below zero is replaced by 0.005, which keeps every width positive.
            // With width 0.125 and half width 0.4 the lower end would be -0.275, so the range
            // becomes 0.005 to 0.525, or positions of about 5000 to 525000.
            const float low = width - halfWidths[row] > 0.0f ? width - halfWidths[row] : 0.005f;
            const int32_t position = pick(static_cast<int32_t>(low * 1000000.0f),
                                          static_cast<int32_t>((width + halfWidths[row]) * 1000000.0f));
            rows[row].store(static_cast<float>(position) / 1000000.0f);
        }
    }

    std::mt19937 random;
};

TEST_F(SharedRecordTest, EveryRecordOfTheControlsGivesAFiniteMeshOfConstantSize)
{
    constexpr int kRecords = 2000;
    // A fixed seed makes a failure repeatable. Record i depends on all the draws before it, so
    // reproducing it means filling the records from 0 up to i.
    ControlRangeRecords records(20261215u);
    for (int i = 0; i < kRecords; ++i) {
        records.fill(*record);
        const RecordImage before = recordImage(*record);
        // The checks in this loop are ASSERTs, so the test stops at the first bad record and its
        // number is printed.
        ASSERT_NO_THROW(generate()) << "record " << i;
        // A non-finite control point of a patch would spoil every surface vertex of it.
        ASSERT_TRUE(allFinite(vertexLists[kSurfaceList])) << "record " << i;
        ASSERT_TRUE(allFinite(vertexLists[kControlNetList])) << "record " << i;
        // One vertex more than the patches' own grids, whatever the widths and modes are.
        ASSERT_EQ(vertexLists[kSurfaceList].size(), kSurfaceVertexCount + 1);
        ASSERT_EQ(indexLists[kSurfaceList].size(), 61080u);
        const bool net = record->showControlPoints.load();
        // The lists are reused from record to record, so a record without the net must also clear
        // the net left by an earlier one.
        ASSERT_EQ(vertexLists[kControlNetList].size(), net ? kControlVertexCount : 0u);
        ASSERT_EQ(indexLists[kControlNetList].size(), net ? 868u : 0u);
        ASSERT_EQ(recordImage(*record), before) << "record " << i;
    }
}

} // namespace
