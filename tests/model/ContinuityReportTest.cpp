/*
 * Checks the text that reportContinuity prints for teapot nets whose faults are known beforehand.
 * The exact-text and threshold tests start from a net of coinciding points, move one point and
 * look at the blocks that this alone brings out. The walk test uses a random net instead, parses
 * the printed text back into Block records and compares their number and order with what the patch
 * layout calls for. Output is reached through a ConsoleCapture around each call, so the tests
 * depend on the wording of the report, down to its spaces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ConstructionTestSupport.h"
#include "model/ContinuityReport.h"

namespace {

std::string report(int32_t level, const std::vector<Vertex>& points)
{
    // Lives until the return, so the text holds just what this one call printed.
    const ConsoleCapture capture;
    reportContinuity(level, points, patchIndices);
    return capture.text();
}

// Every point at the origin: all differences vanish, so a single moved point shows exactly the
// checks it takes part in.
std::vector<Vertex> flatNet() { return std::vector<Vertex>(kControlPointCount, Vertex{}); }

std::vector<Vertex> netWithOnePointMoved(int patch, int row, int column, const Point3& position)
{
    std::vector<Vertex> points = flatNet();
    // Writes through the patch view into points. The position names one place in one patch, but a
    // control point shared by several patches moves in all of them.
    PatchPoints(points, patchIndices)(patch, row, column) = position;
    return points;
}

// Closes each expected block below, C1 and C2 alike.
const char* const kBlockEnd = "  *** I DELTA SONO DIVERSI *** \n"
                              " <------------------------------------------->\n";

TEST(ContinuityReport, CoincidingPointsPassAtEveryLevel)
{
    // With all differences zero the level must not matter, including the values -1 and 3 on either
    // side of those the other tests use.
    for (int32_t level : {-1, 0, 1, 2, 3}) {
        EXPECT_EQ(report(level, flatNet()), "") << level;
    }
}

// One moved point and the complete output expected at that level; an extra or missing block fails
// the case as surely as a wrong number.
struct BlockCase {
    const char* name;
    int patch;
    int row;
    int column;
    Point3 position;
    int32_t level;
    std::string expected;
};

TEST(ContinuityReport, BlocksAreWrittenWordForWordInWalkOrder)
{
    // The moved point, row 1 column 1 of patch 0, is the right-hand neighbour of the seam point at
    // column 0. The right difference is 0.5 - 0 = 0.5 against 0 on the side of patch 3. Nothing
    // vertical appears, since patch 0 lies in a top ring.
    const std::string rimC1 = std::string(" VIOLAZIONE CLASSE C1 ORIZZONTALE\n"
                                          "pointLf X: 0 pointLf Y: 0 pointLf Z: 0 PATCH: 3\n"
                                          "pointIn X: 0 pointIn Y: 0 pointIn Z: 0 PATCH: 0 row: 1 col: 0\n"
                                          "pointRg X: 0.5 pointRg Y: 0 pointRg Z: 0 PATCH: 0\n"
                                          "DELTA LF X:0 DELTA LF Y:0 DELTA LF Z:0\n"
                                          "DELTA RG X:0.5 DELTA RG Y:0 DELTA RG Z:0\n") +
                              kBlockEnd;
    // At level 2 the same point takes part in three more checks. Next to the seam with patch 3 it
    // counts double, so DELTA LIT is 2 * 0.5 - 0 = 1. For the seams with patches 1 and 4 it is the
    // farther of the two points, so DELTA BIG is 2 * 0 - 0.5 = -0.5. The upper body case gives its
    // vertical block first because row 0 is walked before row 1.
    const BlockCase cases[] = {
        {"rim point, C1", 0, 1, 1, {0.5f, 0.0f, 0.0f}, 1, rimC1},
        {"rim point, C1 and C2",
         0,
         1,
         1,
         {0.5f, 0.0f, 0.0f},
         2,
         rimC1 +
             " VIOLAZIONE CLASSE C2 ORIZZONTALE\n"
             "pointLf1 X: 0 pointLf1 Y: 0 pointLf1 Z: 0 PATCH: 3\n"
             "pointLf2 X: 0 pointLf2 Y: 0 pointLf2 Z: 0 PATCH: 3\n"
             "pointRg1 X: 0.5 pointRg1 Y: 0 pointRg1 Z: 0 PATCH: 0\n"
             "pointRg2 X: 0 pointRg2 Y: 0 pointRg2 Z: 0 PATCH: 0\n"
             "DELTA BIG X:0 DELTA BIG Y:0 DELTA BIG Z:0\n"
             "DELTA LIT X:1 DELTA LIT Y:0 DELTA LIT Z:0\n" +
             kBlockEnd +
             " VIOLAZIONE CLASSE C2 ORIZZONTALE\n"
             "pointLf1 X: 0.5 pointLf1 Y: 0 pointLf1 Z: 0 PATCH: 0\n"
             "pointLf2 X: 0 pointLf2 Y: 0 pointLf2 Z: 0 PATCH: 0\n"
             "pointRg1 X: 0 pointRg1 Y: 0 pointRg1 Z: 0 PATCH: 1\n"
             "pointRg2 X: 0 pointRg2 Y: 0 pointRg2 Z: 0 PATCH: 1\n"
             "DELTA BIG X:-0.5 DELTA BIG Y:0 DELTA BIG Z:0\n"
             "DELTA LIT X:0 DELTA LIT Y:0 DELTA LIT Z:0\n" +
             kBlockEnd +
             " VIOLAZIONE CLASSE C2 VERTICALE  \n"
             "pointUp1 X: 0.5 pointUp1 Y: 0 pointUp1 Z: 0 PATCH: 0\n"
             "pointUp2 X: 0 pointUp2 Y: 0 pointUp2 Z: 0 PATCH: 0\n"
             "pointDn1 X: 0 pointDn1 Y: 0 pointDn1 Z: 0 PATCH: 4\n"
             "pointDn2 X: 0 pointDn2 Y: 0 pointDn2 Z: 0 PATCH: 4\n"
             "DELTA BIG X:-0.5 DELTA BIG Y:0 DELTA BIG Z:0\n"
             "DELTA LIT X:0 DELTA LIT Y:0 DELTA LIT Z:0\n" +
             kBlockEnd},
        {"upper body point, C1",
         4,
         1,
         1,
         {0.0f, 0.0f, 0.25f},
         1,
         std::string(" VIOLAZIONE CLASSE C1 VERTICALE  \n"
                     "pointUp X: 0 pointUp Y: 0 pointUp Z: 0 PATCH: 0\n"
                     "pointIn X: 0 pointIn Y: 0 pointIn Z: 0 PATCH: 4 row: 0 col: 1\n"
                     "pointDn X: 0 pointDn Y: 0 pointDn Z: 0.25 PATCH: 4\n"
                     "DELTA UP X:0 DELTA UP Y:0 DELTA UP Z:0\n"
                     "DELTA DN X:0 DELTA DN Y:0 DELTA DN Z:0.25\n") +
             kBlockEnd +
             " VIOLAZIONE CLASSE C1 ORIZZONTALE\n"
             "pointLf X: 0 pointLf Y: 0 pointLf Z: 0 PATCH: 7\n"
             "pointIn X: 0 pointIn Y: 0 pointIn Z: 0 PATCH: 4 row: 1 col: 0\n"
             "pointRg X: 0 pointRg Y: 0 pointRg Z: 0.25 PATCH: 4\n"
             "DELTA LF X:0 DELTA LF Y:0 DELTA LF Z:0\n"
             "DELTA RG X:0 DELTA RG Y:0 DELTA RG Z:0.25\n" +
             kBlockEnd},
        {"handle point, partner patch",
         13,
         1,
         1,
         {0.0f, 2.0f, 0.0f},
         1,
         std::string(" VIOLAZIONE CLASSE C1 ORIZZONTALE\n"
                     "pointLf X: 0 pointLf Y: 0 pointLf Z: 0 PATCH: 12\n"
                     "pointIn X: 0 pointIn Y: 0 pointIn Z: 0 PATCH: 13 row: 1 col: 0\n"
                     "pointRg X: 0 pointRg Y: 2 pointRg Z: 0 PATCH: 13\n"
                     "DELTA LF X:0 DELTA LF Y:0 DELTA LF Z:0\n"
                     "DELTA RG X:0 DELTA RG Y:2 DELTA RG Z:0\n") +
             kBlockEnd},
    };
    for (const BlockCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const std::vector<Vertex> points =
            netWithOnePointMoved(testCase.patch, testCase.row, testCase.column, testCase.position);
        EXPECT_EQ(report(testCase.level, points), testCase.expected);
    }
}

TEST(ContinuityReport, DifferencesFromOneHundredThousandthAreReported)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Values just under and just over 1e-5, of both signs and on each axis. NaN must be reported
    // as well, although an ordinary "greater than" comparison with it is false.
    const std::tuple<float, int, bool> cases[] = {
        {0.99e-5f, 0, false}, {0.99e-5f, 2, false}, {-0.99e-5f, 1, false}, {1.01e-5f, 0, true},
        {1.01e-5f, 2, true},  {-1.01e-5f, 1, true}, {std::nanf(""), 1, true}, {kInf, 2, true},
    };
    for (const auto& [value, axis, reported] : cases) {
        SCOPED_TRACE(std::to_string(value) + " on axis " + std::to_string(axis));
        Point3 position{0.0f, 0.0f, 0.0f};
        position[axis] = value;
        // At level 1 this point enters a single check, the one at row 1, column 0 of patch 0, so a
        // reported difference gives exactly one title line.
        const std::string text = report(1, netWithOnePointMoved(0, 1, 1, position));
        EXPECT_EQ(countLines(text, "VIOLAZIONE"), reported ? 1 : 0);
    }
}

// A net of random points fails every check, so the blocks show where the walk looks.
std::vector<Vertex> randomNet()
{
    // A fixed seed, so repeated runs of the same build walk the same net and a failure can be
    // reproduced.
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::vector<Vertex> points = flatNet();
    for (Vertex& vertex : points) {
        vertex.pos = {coordinate(random), coordinate(random), coordinate(random)};
    }
    return points;
}

// One printed block, reduced to what the walk test compares. Fields the text does not supply stay
// at -1.
struct Block {
    std::string title;
    int patch;
    int row;
    int column;
};

// Title and checked place of every block; a C2 block names the place of the C1 block before it.
std::vector<Block> blocks(const std::string& text)
{
    std::vector<Block> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 matches only at the start of the line. A title opens a new entry,
        // and the branches below fill in the latest one, so they rely on the title being printed
        // first.
        if (line.rfind(" VIOLAZIONE", 0) == 0) {
            found.push_back({line, -1, -1, -1});
        } else if (line.rfind("pointIn", 0) == 0) {
            // Only C1 blocks have a pointIn line, the one that carries row and column along with
            // the patch.
            std::sscanf(line.substr(line.find(" PATCH: ")).c_str(), " PATCH: %d row: %d col: %d", &found.back().patch,
                        &found.back().row, &found.back().column);
        } else if (line.rfind("pointRg2", 0) == 0 || line.rfind("pointDn2", 0) == 0) {
            // A C2 block gives no row or column, so those remain -1. Its patch is taken from the
            // right or lower side, which is the patch being checked: for the seam between patches
            // 0 and 1 that is 1. The 8 is the length of " PATCH: ".
            found.back().patch = std::stoi(line.substr(line.find(" PATCH: ") + 8));
        }
    }
    return found;
}

int count(const std::vector<Block>& found, const std::string& title, int firstPatch, int endPatch)
{
    int n = 0;
    for (const Block& block : found) {
        // The patch range is half open, and the conditional covers the whole && chain, so each
        // matching block adds one.
        n += block.title == title && block.patch >= firstPatch && block.patch < endPatch ? 1 : 0;
    }
    return n;
}

TEST(ContinuityReport, LevelsAndDirectionsOfTheWalk)
{
    const std::vector<Vertex> points = randomNet();
    const std::vector<Block> level1 = blocks(report(1, points));
    const std::vector<Block> level2 = blocks(report(2, points));
    const std::string c1h = " VIOLAZIONE CLASSE C1 ORIZZONTALE";
    // The two trailing spaces belong to the printed title; getline keeps them, and count compares
    // whole titles.
    const std::string c1v = " VIOLAZIONE CLASSE C1 VERTICALE  ";
    const std::string c2h = " VIOLAZIONE CLASSE C2 ORIZZONTALE";
    const std::string c2v = " VIOLAZIONE CLASSE C2 VERTICALE  ";

    // Horizontal: every row of a top ring, rows 1-3 of a lower ring, once per patch. Vertical:
    // row 0 of a lower ring, every column.
    struct Expected {
        const char* part;
        int first;
        int end;
        int horizontal;
        int vertical;
        bool horizontalC2;
    };
    // For the body, 4 top patches with 4 rows and 8 lower ones with 3 rows make 40 horizontal
    // checks, and 8 lower patches with 4 columns make 32 vertical ones. The lid comes to 28 and 16
    // in the same way.
    const Expected parts[] = {
        {"body", 0, 12, 4 * 4 + 8 * 3, 8 * 4, true},
        {"handle", 12, 16, 2 * 4 + 2 * 3, 2 * 4, false},
        {"spout", 16, 20, 2 * 4 + 2 * 3, 2 * 4, false},
        {"lid", 20, 28, 4 * 4 + 4 * 3, 4 * 4, true},
    };
    for (const Expected& part : parts) {
        SCOPED_TRACE(part.part);
        EXPECT_EQ(count(level1, c1h, part.first, part.end), part.horizontal);
        EXPECT_EQ(count(level1, c1v, part.first, part.end), part.vertical);
        EXPECT_EQ(count(level1, c2h, part.first, part.end) + count(level1, c2v, part.first, part.end), 0);
        EXPECT_EQ(count(level2, c1h, part.first, part.end), part.horizontal);
        EXPECT_EQ(count(level2, c1v, part.first, part.end), part.vertical);
        // Handle and spout expect no horizontal C2 blocks even at level 2, though their vertical
        // ones are still due.
        EXPECT_EQ(count(level2, c2h, part.first, part.end), part.horizontalC2 ? part.horizontal : 0);
        EXPECT_EQ(count(level2, c2v, part.first, part.end), part.vertical);
    }

    // Walk order: patch by patch, row by row, column by column; each C2 block right after the C1
    // block of the same place.
    for (std::size_t i = 1; i < level1.size(); ++i) {
        const Block& a = level1[i - 1];
        const Block& b = level1[i];
        // Strictly less, because no place has two C1 blocks: in a lower ring row 0 is checked
        // vertically and rows 1-3 horizontally.
        EXPECT_LT(std::tie(a.patch, a.row, a.column), std::tie(b.patch, b.row, b.column)) << i;
    }
    // Index of the level 1 block expected next. With C2 blocks skipped, level 2 must repeat the
    // level 1 sequence.
    std::size_t next = 0;
    for (const Block& block : level2) {
        if (block.title == c2h || block.title == c2v) {
            continue;
        }
        // Stops the test before level1 is read past its end, should level 2 hold more C1 blocks.
        ASSERT_LT(next, level1.size());
        EXPECT_EQ(block.title, level1[next].title);
        EXPECT_EQ(std::tie(block.patch, block.row, block.column),
                  std::tie(level1[next].patch, level1[next].row, level1[next].column));
        ++next;
    }
    // Catches the opposite case, level 1 blocks that level 2 left out at the end.
    EXPECT_EQ(next, level1.size());
}

} // namespace
