/*
 * Walks the control net of body, handle, spout and lid and prints a block for each join whose
 * differences don't match. reportContinuity picks the neighbouring patch, checkVertical and
 * checkHorizontal gather the points on both sides of the join, and checkC1 and checkC2 compare
 * them through sameDifference. The report functions only print what they are given. Nothing is
 * stored between checks, so the output follows the walk.
 */
#include "model/ContinuityReport.h"
#include "model/ModelConsole.h"

#include <array>
#include <cmath>
#include <ostream>

namespace {

// Patches firstPatch up to but not including endPatch, in consecutive rings of ringSize. The
// handle's 12 to 16 is thus two rings, 12-13 and 14-15.
struct ReportedPart {
    int firstPatch;
    int endPatch;
    int ringSize;
    bool horizontalC2; // tube seams are only checked for C1 around the tube
};
constexpr std::array<ReportedPart, 4> kReportedParts{{
    {0, 12, 4, true},   // body
    {12, 16, 2, false}, // handle
    {16, 20, 2, false}, // spout
    {20, 28, 4, true},  // lid
}};

// Differences must agree to 1/100000 in every coordinate.
constexpr double kToleranceScale = 100000.0;

// Words of a block, indexed by the vertical flag.
struct C1Words {
    const char* title;
    const char* before;
    const char* after;
    const char* d1;
    const char* d2;
};
// The trailing blanks pad the vertical title to the width of the horizontal one.
constexpr std::array<C1Words, 2> kC1Words{{
    {" VIOLAZIONE CLASSE C1 ORIZZONTALE", "pointLf", "pointRg", "DELTA LF", "DELTA RG"},
    {" VIOLAZIONE CLASSE C1 VERTICALE  ", "pointUp", "pointDn", "DELTA UP", "DELTA DN"},
}};

struct C2Words {
    const char* title;
    const char* b1;
    const char* b2;
    const char* a1;
    const char* a2;
};
constexpr std::array<C2Words, 2> kC2Words{{
    {" VIOLAZIONE CLASSE C2 ORIZZONTALE", "pointLf1", "pointLf2", "pointRg1", "pointRg2"},
    {" VIOLAZIONE CLASSE C2 VERTICALE  ", "pointUp1", "pointUp2", "pointDn1", "pointDn2"},
}};

constexpr const char* kDifferentDeltas = "  *** I DELTA SONO DIVERSI *** ";
constexpr const char* kBlockEnd = " <------------------------------------------->";

Point3 difference(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The tolerance is absolute, whatever the size of the differences. Truncation drops the fraction:
// a gap of 0.000009 scales to 0.9 and counts as equal, while 0.000012 scales to 1.2 and does not.
bool sameDifference(const Point3& d, const Point3& e)
{
    for (int k = 0; k < 3; ++k) {
        // A NaN difference is never 0, so it counts as unequal.
        if (std::trunc((static_cast<double>(d[k]) - static_cast<double>(e[k])) * kToleranceScale) != 0.0) {
            return false;
        }
    }
    return true;
}

void printPointLine(const char* name, const Point3& p, int patch)
{
    ModelConsole::stream() << name << " X: " << p[0] << ' ' << name << " Y: " << p[1] << ' ' << name << " Z: " << p[2]
              << " PATCH: " << patch << std::endl;
}

void printDeltaLine(const char* label, const Point3& d)
{
    ModelConsole::stream() << label << " X:" << d[0] << ' ' << label << " Y:" << d[1] << ' ' << label << " Z:" << d[2]
              << std::endl;
}

void printBlockEnd()
{
    ModelConsole::stream() << kDifferentDeltas << std::endl;
    ModelConsole::stream() << kBlockEnd << std::endl;
}

// The steps into and out of the shared point must be equal, in length as well as direction. In one
// coordinate, 1, 3, 5 passes with steps 2 and 2, while 1, 3, 5.5 fails with 2 and 2.5.
void checkC1(int patch, int offset, int row, int column, const Point3& before, const Point3& in, const Point3& after,
             bool vertical)
{
    const Point3 d1 = difference(in, before);
    const Point3 d2 = difference(after, in);
    if (!sameDifference(d1, d2)) {
        reportC1Violation(patch, offset, row, column, before, in, after, d1, d2, vertical);
    }
}

// Equal second differences, b1 - 2 * b2 + in = in - 2 * a1 + a2, rearranged to a2 - b1 = 2 * (a1 -
// b2). The shared point cancels out, so it isn't a parameter, and this check can pass where C1
// fails. With b1, b2 = 0, 1 and a1, a2 = 5, 8 both sides are 8.
void checkC2(int patch, int offset, const Point3& b1, const Point3& b2, const Point3& a1, const Point3& a2,
             bool vertical)
{
    const Point3 big = difference(a2, b1);
    const Point3 across = difference(a1, b2);
    const Point3 lit{across[0] * 2.0f, across[1] * 2.0f, across[2] * 2.0f};
    if (!sameDifference(big, lit)) {
        reportC2Violation(patch, offset, b1, b2, a1, a2, big, lit, vertical);
    }
}

// Across the row shared with the patch directly above: column c of patch q's row 0.
void checkVertical(const ConstPatchPoints& P, int q, int ringSize, int c, bool withC2)
{
    // Needs a patch from the second ring of its part or lower; for the first ring this would point
    // outside the part.
    const int above = q - ringSize;
    checkC1(q, ringSize, 0, c, P(above, 2, c), P(q, 0, c), P(q, 1, c), true);
    if (withC2) {
        checkC2(q, ringSize, P(above, 1, c), P(above, 2, c), P(q, 1, c), P(q, 2, c), true);
    }
}

// Around the ring: the seam between patch q's column 0 and its neighbour's column 3.
void checkHorizontal(const ConstPatchPoints& P, int q, int neighbour, int row, bool withC2)
{
    // Negative for the first patch of a ring: patch 4 with neighbour 7 gives -3, and the report's
    // patch - offset leads back to 7.
    const int offset = q - neighbour;
    checkC1(q, offset, row, 0, P(neighbour, row, 2), P(q, row, 0), P(q, row, 1), false);
    if (withC2) {
        checkC2(q, offset, P(neighbour, row, 1), P(neighbour, row, 2), P(q, row, 1), P(q, row, 2), false);
    }
}

} // namespace

void reportContinuity(int32_t level, const std::vector<Vertex>& controlPoints, const PatchIndexTable& patchIndices)
{
    if (level < 1) {
        return;
    }
    const bool withC2 = level >= 2;
    const ConstPatchPoints P(controlPoints, patchIndices);
    for (const ReportedPart& part : kReportedParts) {
        const int n = part.ringSize;
        for (int q = part.firstPatch; q < part.endPatch; ++q) {
            // Integer division rounds down to the start of the ring: for body patch 6, 6 / 4 * 4 =
            // 4. The ring's first patch wraps round to its last, so patch 4 pairs with 7 and patch
            // 6 with 5.
            const int ringStart = part.firstPatch + (q - part.firstPatch) / n * n;
            const int neighbour = q == ringStart ? q + n - 1 : q - 1;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    // Row 0 of a lower ring is row 3 of the ring above, where its seam is already
                    // checked around the ring. Here the row is only checked vertically, in all
                    // four columns including column 0.
                    if (r == 0 && q >= part.firstPatch + n) {
                        checkVertical(P, q, n, c, withC2);
                    } else if (c == 0) {
                        checkHorizontal(P, q, neighbour, r, withC2 && part.horizontalC2);
                    }
                }
            }
        }
    }
}

void reportC1Violation(int patch, int offset, int row, int column, const Point3& before, const Point3& in,
                       const Point3& after, const Point3& d1, const Point3& d2, bool vertical)
{
    const C1Words& words = kC1Words[vertical ? 1 : 0];
    ModelConsole::stream() << words.title << std::endl;
    // The point before the join lies in the neighbouring patch, while the row and column printed
    // below are those of the shared point in patch itself.
    printPointLine(words.before, before, patch - offset);
    ModelConsole::stream() << "pointIn X: " << in[0] << " pointIn Y: " << in[1] << " pointIn Z: " << in[2] << " PATCH: " << patch
              << " row: " << row << " col: " << column << std::endl;
    printPointLine(words.after, after, patch);
    printDeltaLine(words.d1, d1);
    printDeltaLine(words.d2, d2);
    printBlockEnd();
}

void reportC2Violation(int patch, int offset, const Point3& b1, const Point3& b2, const Point3& a1, const Point3& a2,
                       const Point3& big, const Point3& lit, bool vertical)
{
    const C2Words& words = kC2Words[vertical ? 1 : 0];
    ModelConsole::stream() << words.title << std::endl;
    printPointLine(words.b1, b1, patch - offset);
    printPointLine(words.b2, b2, patch - offset);
    printPointLine(words.a1, a1, patch);
    printPointLine(words.a2, a2, patch);
    // These are the two sides checkC2 compared, with the factor 2 already in the second.
    printDeltaLine("DELTA BIG", big);
    printDeltaLine("DELTA LIT", lit);
    printBlockEnd();
}
