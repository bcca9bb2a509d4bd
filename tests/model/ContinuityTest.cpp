/*
 * Builds teapot shapes for chosen continuity classes and construction modes and checks their
 * control points, the continuity report and the console lines. One test measures the seams with
 * continuityDeviation and expects the report to stay silent over the same points. Others parse
 * captured text with checkedPlaces and rowLines to pin down which points are reported and which
 * rows are set, and in what order. The rest compare coordinates with the control point table or
 * with fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/ContinuityEnforcement.h"
#include "model/ContinuityReport.h"

namespace {

const char* className(ContinuityClass continuityClass)
{
    return continuityClass == C0 ? "C0" : continuityClass == C1 ? "C1" : "C2";
}

// Every row shared by two rings: the upper ring's first patch and the patches per ring.
struct SharedRow {
    const char* part;
    int upperRing;
    int ringSize;
};
// The lower ring starts ringSize patches after upperRing: the handle's entry pairs patches 12 and
// 13 with 14 and 15. The upper body, patches 4 to 7, stands in two entries, first as the lower
// ring, then as the upper one.
constexpr SharedRow kSharedRows[] = {
    {"rim/upper body", 0, 4}, {"upper/lower body", 4, 4}, {"handle", 12, 2}, {"spout", 16, 2}, {"lid", 20, 4},
};

// The report's tolerance: differences agree to 1/100000.
constexpr double kTolerance = 1e-5;

// Largest deviation from the C1 condition (row 0 - row 2 of the upper ring equals row 1 - row 0
// of the lower ring) and from the C2 condition (P(L,2) - P(U,1) = 2 (P(L,1) - P(U,2))).
std::pair<double, double> continuityDeviation(const std::vector<Vertex>& points, const SharedRow& shared)
{
    const ConstPatchPoints P(points, patchIndices);
    double c1 = 0.0;
    double c2 = 0.0;
    for (int i = 0; i < shared.ringSize; ++i) {
        const int upper = shared.upperRing + i;
        const int lower = upper + shared.ringSize;
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 3; ++k) {
                // The lower patch's row 0 stands for the shared row in both differences. With
                // heights 5 in the upper row 2, 4 in the shared row and 3 in the lower row 1, both
                // are -1 and the deviation is 0.
                const double above = double(P(lower, 0, c)[k]) - double(P(upper, 2, c)[k]);
                const double below = double(P(lower, 1, c)[k]) - double(P(lower, 0, c)[k]);
                c1 = std::max(c1, std::fabs(above - below));
                // Equal second differences, U1 - 2 U2 + S = S - 2 L1 + L2, lose the shared row S
                // and leave this equation. It can hold while the C1 condition fails, so both
                // maxima are kept.
                const double big = double(P(lower, 2, c)[k]) - double(P(upper, 1, c)[k]);
                const double lit = 2.0 * (double(P(lower, 1, c)[k]) - double(P(upper, 2, c)[k]));
                c2 = std::max(c2, std::fabs(big - lit));
            }
        }
    }
    return {c1, c2};
}

std::string report(int32_t level, const std::vector<Vertex>& points)
{
    // The capture must exist before the call and outlive the reading of its text; the return value
    // is built before its destructor runs.
    const ConsoleCapture capture;
    reportContinuity(level, points, patchIndices);
    return capture.text();
}

TEST(ContinuityEnforcement, C1AndC2HoldAcrossEverySharedRowAndTheReportIsSilent)
{
    for (ContinuityClass continuityClass : {C1, C2}) {
        for (ConstructionMode mode : {TopDown, Center, BottomUp}) {
            SCOPED_TRACE(std::string(className(continuityClass)) + " " + modeName(mode));
            TeapotProperties properties;
            setAllParts(properties, continuityClass, mode);
            const ConstructedShape shape = construct(properties);
            for (const SharedRow& shared : kSharedRows) {
                SCOPED_TRACE(shared.part);
                const auto [c1, c2] = continuityDeviation(shape.controlPoints, shared);
                EXPECT_LT(c1, kTolerance);
                // A C1 design owes only equal tangents, so its c2 is measured but not judged.
                if (continuityClass == C2) {
                    EXPECT_LT(c2, kTolerance);
                }
            }
            EXPECT_EQ(report(static_cast<int32_t>(continuityClass), shape.controlPoints), "");
        }
    }
}

// pointIn line of every block: patch, row and column of the checked point.
std::vector<std::string> checkedPlaces(const std::string& text)
{
    std::vector<std::string> places;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" PATCH: ");
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test. Skipping the blank found at "at" makes an entry read like "PATCH: 4 row:
        // 0 col: 2".
        if (line.rfind("pointIn", 0) == 0 && at != std::string::npos) {
            places.push_back(line.substr(at + 1));
        }
    }
    return places;
}

// Checks a C0 design at level 1, one class above the one it was built for, so that the report has
// kinks to find.
TEST(ContinuityEnforcement, C0LeavesTheRimSeamToTheVerticalC1Report)
{
    for (ConstructionMode mode : {TopDown, Center, BottomUp}) {
        SCOPED_TRACE(modeName(mode));
        TeapotProperties properties;
        setAllParts(properties, C0, mode);
        const std::string text = report(1, construct(properties).controlPoints);

        EXPECT_EQ(countLines(text, "ORIZZONTALE"), 0);
        EXPECT_EQ(countLines(text, "C2"), 0);
        EXPECT_EQ(countLines(text, " VIOLAZIONE CLASSE C1 VERTICALE  "), static_cast<int>(checkedPlaces(text).size()));
        // Every column of every patch below the rim meets the rim with a kink.
        const std::vector<std::string> places = checkedPlaces(text);
        // Patches 4 to 7 with 4 columns each make 16 expected places, named by the lower patch's
        // row 0. Only their presence is asked, so kinks at other seams may be listed too.
        for (int patch = 4; patch < 8; ++patch) {
            for (int column = 0; column < 4; ++column) {
                const std::string place =
                    "PATCH: " + std::to_string(patch) + " row: 0 col: " + std::to_string(column);
                EXPECT_NE(std::find(places.begin(), places.end(), place), places.end()) << place;
            }
        }
    }
}

// The row lines of one part, as "patch/row", in printed order.
std::vector<std::string> rowLines(const std::string& console, const std::string& part)
{
    std::vector<std::string> rows;
    std::istringstream lines(console);
    bool inPart = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" -> CLASS: ") != std::string::npos) {
            // A heading line switches the part on or off, so row lines before the first heading
            // are ignored. The blank after the name keeps a longer name with the same beginning
            // from matching.
            inPart = line.rfind(part + " ", 0) == 0;
        } else if (inPart && line.rfind("Patch ", 0) == 0) {
            std::istringstream words(line);
            std::string word;
            int patch = 0;
            int row = 0;
            // Reading word by word drops the labels: "Patch 4 row 1 Delta = 3.5" gives 4 and 1,
            // hence "4/1".
            words >> word >> patch >> word >> row;
            rows.push_back(std::to_string(patch) + "/" + std::to_string(row));
        }
    }
    return rows;
}

struct SequenceCase {
    TeapotPart part;
    const char* name;
    ContinuityClass continuityClass;
    ConstructionMode mode;
    std::vector<std::string> rows;
};

TEST(ContinuityEnforcement, RowLinesFollowTheSequenceOfClassAndMode)
{
    // Rows that follow from the other side of a seam print no line. The body has two seams, each
    // losing one row at C1 and two at C2, so its 10 rows at C0 become 8 and 6. A shared row is
    // printed once: TopDown names it as row 0 of the lower ring (4/0), BottomUp as row 3 of the
    // upper ring (0/3). Center takes the middle ring first, then the lower, then the upper.
    const SequenceCase cases[] = {
        {TeapotPart::Body, "BODY", C0, TopDown, {"0/0", "0/1", "0/2", "4/0", "4/1", "4/2", "8/0", "8/1", "8/2", "8/3"}},
        {TeapotPart::Body, "BODY", C1, TopDown, {"0/0", "0/1", "0/2", "4/0", "4/2", "8/0", "8/2", "8/3"}},
        {TeapotPart::Body, "BODY", C2, TopDown, {"0/0", "0/1", "0/2", "4/0", "8/0", "8/3"}},
        {TeapotPart::Body, "BODY", C1, Center, {"4/0", "4/1", "4/2", "8/0", "8/2", "8/3", "0/1", "0/0"}},
        {TeapotPart::Body, "BODY", C2, Center, {"4/0", "4/1", "4/2", "8/0", "8/3", "0/0"}},
        {TeapotPart::Body, "BODY", C0, BottomUp, {"8/3", "8/2", "8/1", "4/3", "4/2", "4/1", "0/3", "0/2", "0/1", "0/0"}},
        {TeapotPart::Body, "BODY", C2, BottomUp, {"8/3", "8/2", "8/1", "4/3", "0/3", "0/0"}},
        {TeapotPart::Handle, "HANDLE", C1, TopDown, {"12/0", "12/1", "12/2", "14/0", "14/2", "14/3"}},
        {TeapotPart::Handle, "HANDLE", C2, BottomUp, {"14/3", "14/2", "14/1", "12/3", "12/0"}},
        {TeapotPart::Spout, "SPOUT", C2, TopDown, {"16/0", "16/1", "16/2", "18/0"}},
        {TeapotPart::Spout, "SPOUT", C2, Center, {"16/0", "16/1", "16/2", "18/0"}},
        {TeapotPart::Spout, "SPOUT", C1, BottomUp, {"18/3", "18/2", "18/1", "16/3", "16/1", "16/0"}},
        {TeapotPart::Lid, "LID", C0, BottomUp, {"24/3", "24/2", "24/1", "20/3", "20/2", "20/1", "20/0"}},
        {TeapotPart::Lid, "LID", C2, Center, {"20/0", "20/1", "20/2", "24/0", "24/3"}},
    };
    for (const SequenceCase& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.name) + " " + className(testCase.continuityClass) + " " +
                     modeName(testCase.mode));
        TeapotProperties properties;
        setPart(properties, testCase.part, testCase.continuityClass, testCase.mode);
        EXPECT_EQ(rowLines(construct(properties).console, testCase.name), testCase.rows);
    }
}

TEST(ContinuityEnforcement, BodyPrintsItsDeltasAndNarrowsTheRimInTheCallersArray)
{
    // The rim's 2.8 is wider than the 2.675 of the row below it, which is the case that narrows
    // it.
    std::array<float, kBodyRowCount> deltas{2.8f, 2.675f, 2.875f, 3.0f, 3.5f, 4.0f, 4.0f, 4.0f, 3.0f, 3.0f};
    std::vector<Vertex> points(controlPointTable.begin(), controlPointTable.end());
    const ConsoleCapture capture;
    enforceBodyContinuity(C0, TopDown, deltas, 1.0f, points, patchIndices);
    const std::string text = capture.text();
    // Position 0 demands that these lines come first, and they still show the incoming 2.8; the
    // narrowed width appears only in the later row line.
    EXPECT_EQ(text.find("*** DELTA: 2.8\n*** DELTA: 2.675\n*** DELTA: 2.875\n"), 0u);
    EXPECT_EQ(countLines(text, "Patch 0 row 0 Delta = 2.675"), 1);
    EXPECT_EQ(deltas[0], 2.675f);
}

// A shared row belongs to two rings; scaling it once for each would give a factor of 1.3 * 1.3 =
// 1.69 instead of 1.3. C0 is used because there no ring row is derived from its neighbours.
TEST(ContinuityEnforcement, EachRingRowIsScaledInHeightExactlyOnce)
{
    constexpr float kHeight = 1.3f;
    for (ConstructionMode mode : {TopDown, Center, BottomUp}) {
        SCOPED_TRACE(modeName(mode));
        TeapotProperties properties;
        setAllParts(properties, C0, mode);
        properties.heightScale.store(kHeight);
        const ConstructedShape shape = construct(properties);
        const ConstPatchPoints P(shape.controlPoints, patchIndices);
        const PatchPointsOf<const ControlPointTable> table(controlPointTable, patchIndices);
        for (int patch : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 20, 21, 22, 23, 24, 25, 26, 27}) {
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) {
                    EXPECT_EQ(P(patch, row, column)[2], table(patch, row, column)[2] * kHeight)
                        << patch << "/" << row << "/" << column;
                }
            }
        }
    }
}

TEST(ContinuityEnforcement, LidRowsOfWidthZeroMeasureTheAxisAndStayOnIt)
{
    const ConstructedShape shape = construct(TeapotProperties{});
    EXPECT_EQ(countLines(shape.console, "Patch 20 row 0 Delta = 0"), 1);
    EXPECT_EQ(countLines(shape.console, "Patch 20 row 2 Delta = 0"), 1);
    const ConstPatchPoints P(shape.controlPoints, patchIndices);
    for (int patch = 20; patch < 24; ++patch) {
        // Both rows are reported with a delta of 0, so x and y must be 0 at every column,
        // whichever sign the zero carries.
        for (int row : {0, 2}) {
            for (int column = 0; column < 4; ++column) {
                EXPECT_EQ(std::fabs(P(patch, row, column)[0]), 0.0f);
                EXPECT_EQ(std::fabs(P(patch, row, column)[1]), 0.0f);
            }
        }
    }
}

// None of the three deltas is above 0, so the row is measured instead and the measured width is
// printed. NaN fails every ordered comparison: a guard written as delta <= 0 would let it through
// into the coordinates.
TEST(ContinuityEnforcement, RingRowWithoutAPositiveDeltaKeepsItsDiameter)
{
    for (float delta : {0.0f, -1.0f, std::nanf("")}) {
        std::vector<Vertex> points(controlPointTable.begin(), controlPointTable.end());
        const ConsoleCapture capture;
        setRingRow(4, 1, delta, 1.0f, points, patchIndices);
        // Row 1 of the upper body runs from x = 1.75 to x = -1.75.
        EXPECT_EQ(capture.text(), "Patch 4 row 1 Delta = 3.5\n");
        const ConstPatchPoints P(points, patchIndices);
        EXPECT_EQ(P(4, 1, 0), (Point3{1.75f, 0.0f, 1.875f}));
        EXPECT_EQ(P(4, 1, 1), (Point3{1.75f, -0.875f, 1.875f}));
        EXPECT_EQ(P(4, 1, 2), (Point3{0.875f, -1.75f, 1.875f}));
    }
}

} // namespace
