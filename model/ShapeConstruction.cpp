/*
 * Builds the teapot's shape from the shared settings. constructShape() first copies the settings
 * into working values, then lets applyCorrections() adjust both those values and the control
 * points. After that each part goes through the same two steps: its continuity is enforced on the
 * control points, then its patches are tessellated. The parts share the control points and the
 * vertex lists, so the order body, handle, spout, lid matters: handle and spout are fitted to
 * surface vertices that the body has already filled.
 */
#include "model/ShapeConstruction.h"
#include "model/ModelConsole.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>

#include "model/ConstructionSequence.h"
#include "model/ContinuityEnforcement.h"
#include "model/PatchPoints.h"
#include "model/PatchTables.h"
#include "model/Tessellation.h"
#include "model/TubeConstruction.h"

namespace {

// Points of the body's bottom ring (row 3 of patches 8-11), by one-based number.
constexpr std::array<int, 12> kBottomRingPoints{{93, 94, 95, 96, 103, 104, 105, 112, 113, 114, 119, 120}};

// Fixed corrections that keep the enforced shapes presentable.
constexpr float kHandleTopLowering = 0.3f; // body TopDown C1/C2: the rim grows, the handle top drops
constexpr double kBottomLowering = 2.0;    // body TopDown C2: room for the extrapolated lower body
// This and the other point numbers below are one-based, as point() expects them.
constexpr int kHandleBottomUpPoint = 148;
constexpr double kHandleBottomUpRaise = 0.15;
constexpr int kHandleTopPoint = 132;
constexpr double kHandleTopDrop = 0.2;
constexpr int kSpoutTipCorner = 177; // spout TopDown C2: moved off the corner next to it
constexpr int kSpoutTipCornerSource = 174;
constexpr float kSpoutTipCornerShift = 0.4f;
constexpr double kSpoutNarrowRowWidening = 0.4;
constexpr double kSpoutShiftReduction = 0.2;
constexpr float kSpoutC2ZFactor = 0.8f;
constexpr float kHandleZFactor = 1.0f;

// Atomics cannot be copied, so the array cannot be taken over whole; each element is loaded by
// itself into a plain array.
template <typename T, std::size_t N>
std::array<T, N> loadAll(const std::array<std::atomic<T>, N>& source)
{
    std::array<T, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = source[i].load();
    }
    return values;
}

// The numbers are one-based, so point 1 is element 0 and 0 is not allowed. The result refers into
// the vector: writing through it moves the control point itself, and it holds only while the
// vector is not resized.
Point3& point(std::vector<Vertex>& controlPoints, int number) { return controlPoints[number - 1].pos; }

// value + change, formed in double precision and rounded back to float.
float addInDouble(float value, double change) { return static_cast<float>(static_cast<double>(value) + change); }

} // namespace

ConstructionValues takeSnapshot(const TeapotProperties& properties)
{
    // All loads below read this local copy, so a setting changed by another thread meanwhile
    // cannot reach the working values halfway through.
    TeapotProperties snapshot;
    snapshot.copyFrom(properties);

    ConstructionValues values;
    for (std::size_t part = 0; part < kTeapotPartCount; ++part) {
        values.classes[part] = static_cast<ContinuityClass>(snapshot.continuityClass[part].load());
        values.modes[part] = static_cast<ConstructionMode>(snapshot.constructionMode[part].load());
    }
    values.bodyDeltas = loadAll(snapshot.bodyDeltas);
    values.handleDeltas = loadAll(snapshot.handleDeltas);
    values.spoutDeltas = loadAll(snapshot.spoutDeltas);
    values.lidDeltas = loadAll(snapshot.lidDeltas);
    values.heightScale = snapshot.heightScale.load();
    values.handleExtraScale = snapshot.handleExtraScale.load();
    values.spoutOffset = snapshot.spoutOffset.load();
    values.spoutMove = snapshot.spoutMove.load();
    values.showOriginal = snapshot.showOriginal.load();
    values.handleOffsets = {snapshot.handleTopOffset.load(), snapshot.handleBaseOffset.load()};
    values.handleMoves = {snapshot.handleMoveTop.load(), snapshot.handleMoveBase.load()};
    values.spoutExtraScale = snapshot.spoutExtraScale.load();
    return values;
}

void applyCorrections(ConstructionValues& values, std::vector<Vertex>& controlPoints)
{
    // Class and mode are read from the working values, which the corrections leave as they are, so
    // every test below sees the user's choice. The edits to points add to what is there, so this
    // must run once per set of fresh control points; a second run would lower the bottom ring by
    // another 2.
    const ContinuityClass bodyClass = values.continuityClass(TeapotPart::Body);
    const bool bodyTopDown = values.mode(TeapotPart::Body) == ConstructionMode::TopDown;
    if (bodyTopDown && (bodyClass == ContinuityClass::C1 || bodyClass == ContinuityClass::C2)) {
        // Index 0 is the handle's upper end. Only the working value drops, by 0.3; the handle's
        // points move later, when the handle is built.
        values.handleOffsets[0] -= kHandleTopLowering;
    }
    if (bodyTopDown && bodyClass == ContinuityClass::C2) {
        for (int number : kBottomRingPoints) {
            Point3& p = point(controlPoints, number);
            p[2] = addInDouble(p[2], -kBottomLowering);
        }
    }

    if (values.continuityClass(TeapotPart::Handle) == ContinuityClass::C2) {
        // The test uses the mode that builtAs() returns for the handle, not the raw setting, so
        // the point moved suits the way the handle is really built. Any other mode leaves both
        // points alone.
        const ConstructionMode handleMode = builtAs(TeapotPart::Handle, values.mode(TeapotPart::Handle));
        if (handleMode == ConstructionMode::BottomUp) {
            Point3& p = point(controlPoints, kHandleBottomUpPoint);
            p[2] = addInDouble(p[2], kHandleBottomUpRaise);
        } else if (handleMode == ConstructionMode::TopDown) {
            Point3& p = point(controlPoints, kHandleTopPoint);
            p[2] = addInDouble(p[2], -kHandleTopDrop);
        }
    }

    if (spoutTipCorrected(values.continuityClass(TeapotPart::Spout), values.mode(TeapotPart::Spout))) {
        Point3& corner = point(controlPoints, kSpoutTipCorner);
        // The corner is a reference, so this copies the source's coordinates over point 177 and
        // leaves point 174 unchanged. The shifts then start from the copy: a source at x 3, z 2
        // puts the corner at x 3.4, z 1.6, with the same y.
        corner = point(controlPoints, kSpoutTipCornerSource);
        corner[2] -= kSpoutTipCornerShift;
        corner[0] += kSpoutTipCornerShift;
        values.spoutDeltas[2] = addInDouble(values.spoutDeltas[2], kSpoutNarrowRowWidening);
        values.spoutExtraScale = addInDouble(values.spoutExtraScale, -kSpoutShiftReduction);
        // Without this correction the factor keeps its default of 1.
        values.spoutZFactor = kSpoutC2ZFactor;
    }

    // The rim may not open wider than the row below it, and the lowest lid ring always has the
    // width of the rim's top.
    if (values.bodyDeltas[0] > values.bodyDeltas[1]) {
        // Deltas of 0.5 for the rim and 0.3 for the row below bring the rim down to 0.3; a rim of
        // 0.2 stays.
        values.bodyDeltas[0] = values.bodyDeltas[1];
    }
    // This has to follow the limit above, so that the lid takes the rim's final width. It replaces
    // whatever the settings held for the lid's lowest ring.
    values.lidDeltas[kPartRowCount - 1] = values.bodyDeltas[0];
}

namespace {

// The console names parts and modes in capitals.
std::string inCapitals(const char* name)
{
    std::string capitals(name);
    for (char& c : capitals) {
        // std::toupper is undefined for negative values other than EOF, which a plain char may
        // hold, hence the step through unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return capitals;
}

// Prints the class as its enum number, so C2 shows as "C2", and the mode as set, even where
// builtAs() would give another. std::endl flushes, so the line is out before work on the part
// begins.
void printPartLine(TeapotPart part, const ConstructionValues& values)
{
    ModelConsole::stream() << inCapitals(partName(part)) << " -> CLASS: C" << static_cast<int32_t>(values.continuityClass(part))
              << ", MODE " << inCapitals(modeName(values.mode(part))) << std::endl;
}

} // namespace

void constructShape(const TeapotProperties& properties, std::vector<Vertex>& controlPoints,
                    std::vector<Vertex>& surfaceVertices, std::vector<Vertex>& controlVertices)
{
    ConstructionValues values = takeSnapshot(properties);
    if (values.showOriginal) {
        // One call covers the patches of all four parts. The return comes before the corrections
        // and the console lines, so neither happens for the original.
        tessellatePatches(kBodyFirstPatch, kPatchEnd, surfaceVertices, controlVertices, controlPoints,
                          patchIndices);
        return;
    }
    // Must come before the first part is built: the corrections for handle, spout and lid depend
    // on settings of several parts, and the body already uses the limited rim width.
    applyCorrections(values, controlPoints);

    printPartLine(TeapotPart::Body, values);
    enforceBodyContinuity(values.continuityClass(TeapotPart::Body), values.mode(TeapotPart::Body),
                          values.bodyDeltas, values.heightScale, controlPoints, patchIndices);
    // The range stops before the handle's first patch, where the next call starts, so the four
    // calls together cover each patch once. It must follow the enforcement, which settles the
    // control points read here.
    tessellatePatches(kBodyFirstPatch, kHandleFirstPatch, surfaceVertices, controlVertices, controlPoints,
                      patchIndices);

    printPartLine(TeapotPart::Handle, values);
    // surfaceVertices holds the finished body at this point, which the handle's ends attach to.
    enforceHandleContinuity(values.continuityClass(TeapotPart::Handle), values.mode(TeapotPart::Handle),
                            values.handleDeltas, values.handleExtraScale, values.handleOffsets,
                            values.handleMoves, kHandleZFactor, surfaceVertices, controlPoints, patchIndices);
    tessellatePatches(kHandleFirstPatch, kSpoutFirstPatch, surfaceVertices, controlVertices, controlPoints,
                      patchIndices);

    printPartLine(TeapotPart::Spout, values);
    // Unlike the handle's fixed factor, the spout's z factor comes from the working values, where
    // the tip correction may have set it to 0.8.
    enforceSpoutContinuity(values.continuityClass(TeapotPart::Spout), values.mode(TeapotPart::Spout),
                           values.spoutDeltas, values.spoutExtraScale, values.spoutOffset, values.spoutMove,
                           values.spoutZFactor, surfaceVertices, controlPoints, patchIndices);
    tessellatePatches(kSpoutFirstPatch, kLidFirstPatch, surfaceVertices, controlVertices, controlPoints,
                      patchIndices);

    printPartLine(TeapotPart::Lid, values);
    // The lid gets no surface vertices. It fits the body through shared numbers: the same height
    // scale, and a lowest ring as wide as the rim.
    enforceLidContinuity(values.continuityClass(TeapotPart::Lid), values.mode(TeapotPart::Lid), values.lidDeltas,
                         values.heightScale, controlPoints, patchIndices);
    tessellatePatches(kLidFirstPatch, kPatchEnd, surfaceVertices, controlVertices, controlPoints, patchIndices);
}
