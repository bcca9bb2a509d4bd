#include "export/SolidBuilder.h"

#include "export/ExportCancelled.h"
#include "export/PatchShapeBuilder.h"
#include "export/TubeSegments.h"
#include "model/PatchTables.h"

#include <BOPAlgo_CellsBuilder.hxx>
#include <BOPAlgo_Tools.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <Message_ProgressScope.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <utility>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

constexpr int kTubeEnds = 2;
// A part joins the body when they share at least this share of the part's volume; less, and it
// only touches the body or misses it.
constexpr double kLeastSharedVolume = 0.001;

std::vector<uint32_t> patchRange(uint32_t first, uint32_t end)
{
    std::vector<uint32_t> patches(end - first);
    std::iota(patches.begin(), patches.end(), first);
    return patches;
}

std::vector<uint32_t> bodyPatches(SolidBuilder::Lid lid)
{
    std::vector<uint32_t> patches = patchRange(kBodyFirstPatch, kHandleFirstPatch);
    if (lid == SolidBuilder::Lid::Joined) {
        const std::vector<uint32_t> lidPatches = patchRange(kLidFirstPatch, kPatchEnd);
        patches.insert(patches.end(), lidPatches.begin(), lidPatches.end());
    }
    return patches;
}

void stopIfCancelled(const Message_ProgressScope& scope)
{
    if (scope.UserBreak()) {
        throw ExportCancelled();
    }
}

// The rings where a part's faces have no neighbour.
std::vector<TopoDS_Wire> openRings(const TopoDS_Shape& faces)
{
    ShapeAnalysis_FreeBounds bounds(faces, Standard_False, Standard_False);
    std::vector<TopoDS_Wire> rings;
    for (TopExp_Explorer wire(bounds.GetClosedWires(), TopAbs_WIRE); wire.More(); wire.Next()) {
        rings.push_back(TopoDS::Wire(wire.Current()));
    }
    if (!bounds.GetOpenWires().IsNull() && TopExp_Explorer(bounds.GetOpenWires(), TopAbs_EDGE).More()) {
        rings.clear();
    }
    return rings;
}

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps volume;
    BRepGProp::VolumeProperties(shape, volume);
    return volume.Mass();
}

double volumeOf(const std::vector<TopoDS_Solid>& solids)
{
    double total = 0.0;
    for (const TopoDS_Solid& solid : solids) {
        total += volumeOf(solid);
    }
    return total;
}

// The shell with every face turned over: a file keeps the faces' sides, not the shell's.
TopoDS_Shell facesReversed(const TopoDS_Shell& shell)
{
    BRep_Builder builder;
    TopoDS_Shell reversed;
    builder.MakeShell(reversed);
    for (TopExp_Explorer face(shell, TopAbs_FACE); face.More(); face.Next()) {
        builder.Add(reversed, face.Current().Reversed());
    }
    reversed.Closed(Standard_True);
    return reversed;
}

// One closed solid of the faces, its outside out; `part` names it in the failure.
TopoDS_Solid solidOf(const std::vector<TopoDS_Shape>& pieces, const std::string& part,
                     const Message_ProgressRange& progress)
{
    BRepBuilderAPI_Sewing sewing(SolidBuilder::kTolerance);
    for (const TopoDS_Shape& piece : pieces) {
        sewing.Add(piece);
    }
    sewing.Perform(progress);
    if (progress.UserBreak()) {
        throw ExportCancelled();
    }
    TopExp_Explorer shells(sewing.SewedShape(), TopAbs_SHELL);
    if (sewing.NbFreeEdges() != 0 || !shells.More()) {
        throw std::runtime_error(part + " does not close: its faces leave an opening");
    }
    const TopoDS_Shell shell = TopoDS::Shell(shells.Current());
    shells.Next();
    if (shells.More()) {
        throw std::runtime_error(part + " falls apart into pieces");
    }
    // Outward by the sign of the volume, which holds where a classification from outside may be
    // misled (a rim folded over on itself).
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(shell).Solid();
    if (volumeOf(solid) < 0.0) {
        solid = BRepBuilderAPI_MakeSolid(facesReversed(shell)).Solid();
    }
    return solid;
}

// A face across a ring: planar when the ring is, else a smooth filling surface.
TopoDS_Face capOf(const TopoDS_Wire& ring, const std::string& what)
{
    BRepBuilderAPI_MakeFace planar(ring, Standard_True);
    if (planar.IsDone()) {
        return planar.Face();
    }
    BRepFill_Filling filling;
    for (TopExp_Explorer edge(ring, TopAbs_EDGE); edge.More(); edge.Next()) {
        filling.Add(TopoDS::Edge(edge.Current()), GeomAbs_C0);
    }
    filling.Build();
    if (!filling.IsDone()) {
        throw std::runtime_error("no face could be made across " + what);
    }
    return filling.Face();
}

// A tube closed where it ends: its base (the end nearer the body's axis) and its other end each by
// a face across the open ring. An end outside the body stays where the design has it, and the
// union takes in the part where it overlaps the body.
TopoDS_Solid closeTube(const TopoDS_Shape& tubeFaces, const std::string& part, const Message_ProgressRange& progress)
{
    const std::vector<TopoDS_Wire> ends = openRings(tubeFaces);
    if (ends.size() != kTubeEnds) {
        throw std::runtime_error(part + " is not a tube with two open ends");
    }
    std::vector<TopoDS_Shape> pieces{tubeFaces};
    for (const TopoDS_Wire& end : ends) {
        pieces.push_back(capOf(end, "an end of " + part));
    }
    return solidOf(pieces, part, progress);
}

// The body with its lid, or either alone: planar faces on the open rings, found in their planes
// together so that the gap between a lid and a rim that do not meet becomes one flat ring.
TopoDS_Solid closeAcrossRings(const TopoDS_Shape& faces, const std::string& part, const Message_ProgressRange& progress)
{
    TopoDS_Compound rings;
    BRep_Builder builder;
    builder.MakeCompound(rings);
    for (const TopoDS_Wire& ring : openRings(faces)) {
        builder.Add(rings, ring);
    }
    TopoDS_Shape caps;
    if (!BOPAlgo_Tools::WiresToFaces(rings, caps)) {
        throw std::runtime_error(part + "'s open rings are not flat, so no face closes them");
    }
    return solidOf({faces, caps}, part, progress);
}

// Each stretch of a tube closed.
std::vector<TopoDS_Solid> closeTubes(const std::vector<TopoDS_Shape>& stretches, const std::string& part,
                                     const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "tube", static_cast<Standard_Real>(stretches.size()));
    std::vector<TopoDS_Solid> solids;
    for (const TopoDS_Shape& stretch : stretches) {
        solids.push_back(closeTube(stretch, part, scope.Next()));
    }
    return solids;
}

std::vector<TopoDS_Solid> solidsOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Solid> solids;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        solids.push_back(TopoDS::Solid(solid.Current()));
    }
    return solids;
}

// The body and the parts split against each other, so that what they share and their union are
// both read from one Boolean operation.
class Cells {
public:
    Cells(const TopoDS_Solid& body, const std::vector<TopoDS_Solid>& parts, const Message_ProgressRange& progress)
        : body(body)
    {
        TopTools_ListOfShape arguments;
        arguments.Append(body);
        for (const TopoDS_Solid& part : parts) {
            arguments.Append(part);
        }
        builder.SetArguments(arguments);
        builder.SetFuzzyValue(SolidBuilder::kTolerance);
        builder.SetRunParallel(Standard_True);
        builder.Perform(progress);
        if (progress.UserBreak()) {
            throw ExportCancelled();
        }
        if (builder.HasErrors()) {
            throw std::runtime_error("OpenCASCADE could not unite the body, the handle and the spout");
        }
    }

    // The volume the part (its stretches) shares with the body.
    double sharedVolume(const std::vector<TopoDS_Solid>& part)
    {
        double shared = 0.0;
        for (const TopoDS_Solid& stretch : part) {
            TopTools_ListOfShape both;
            both.Append(body);
            both.Append(stretch);
            builder.RemoveAllFromResult();
            builder.AddToResult(both, TopTools_ListOfShape());
            shared += volumeOf(builder.Shape());
        }
        return shared;
    }

    TopoDS_Shape united()
    {
        constexpr int kMaterial = 1;
        builder.RemoveAllFromResult();
        builder.AddAllToResult(kMaterial);
        builder.RemoveInternalBoundaries();
        return builder.Shape();
    }

private:
    TopoDS_Solid body;
    BOPAlgo_CellsBuilder builder;
};

bool isPlanar(const TopoDS_Shape& face)
{
    return !Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face))).IsNull();
}

double topOf(const TopoDS_Shape& face)
{
    Bnd_Box box;
    BRepBndLib::Add(face, box);
    return box.CornerMax().Z();
}

// Translates OpenCASCADE's own exceptions, which are not standard ones, into the message the
// caller reports.
template <typename Step>
auto guarded(const std::string& what, Step&& step)
{
    try {
        return step();
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(what + " failed in OpenCASCADE: " + failure.GetMessageString());
    }
}

} // namespace

SolidBuilder::SolidBuilder(const std::vector<Vertex>& patchPoints, Lid lidMade)
{
    guarded("making the faces", [&] {
        bodyFaces = PatchShapeBuilder::build(patchPoints, bodyPatches(lidMade));
        if (lidMade == Lid::Apart) {
            lidFaces = PatchShapeBuilder::build(patchPoints, patchRange(kLidFirstPatch, kPatchEnd));
        }
        handleFaces = TubeSegments::of(patchPoints, kHandleFirstPatch, kSpoutFirstPatch);
        spoutFaces = TubeSegments::of(patchPoints, kSpoutFirstPatch, kLidFirstPatch);
        return true;
    });
}

void SolidBuilder::closeParts(const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "caps", 4);
    guarded("closing the parts", [&] {
        body = closeAcrossRings(bodyFaces, "the body", scope.Next());
        stopIfCancelled(scope);
        if (!lidFaces.IsNull()) {
            lid = closeAcrossRings(lidFaces, "the lid", scope.Next());
        }
        stopIfCancelled(scope);
        handle = closeTubes(handleFaces, "the handle", scope.Next());
        stopIfCancelled(scope);
        spout = closeTubes(spoutFaces, "the spout", scope.Next());
        return true;
    });
    stopIfCancelled(scope);
}

TopoDS_Solid SolidBuilder::unite(const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "union", 1);
    return guarded("the union", [&] {
        std::vector<TopoDS_Solid> parts = handle;
        parts.insert(parts.end(), spout.begin(), spout.end());
        Cells cells(body, parts, scope.Next());
        for (const auto& [part, name] : {std::pair{handle, "the handle"}, std::pair{spout, "the spout"}}) {
            if (cells.sharedVolume(part) < kLeastSharedVolume * volumeOf(part)) {
                throw std::runtime_error(std::string(name) +
                                         " does not reach the body: it only touches it or misses it");
            }
        }
        const std::vector<TopoDS_Solid> united = solidsOf(cells.united());
        if (united.size() != 1) {
            throw std::runtime_error("the body, the handle and the spout do not make one solid");
        }
        const TopoDS_Solid solid = bottomFirst(united.front());
        if (!BRepCheck_Analyzer(solid).IsValid()) {
            throw std::runtime_error("the union of the body, the handle and the spout is not a valid solid");
        }
        if (!(volumeOf(solid) > 0.0)) {
            throw std::runtime_error("the union of the body, the handle and the spout has no volume");
        }
        return solid;
    });
}

TopoDS_Solid SolidBuilder::bottomFirst(const TopoDS_Solid& solid)
{
    BRep_Builder builder;
    TopoDS_Solid ordered;
    builder.MakeSolid(ordered);
    for (TopExp_Explorer shell(solid, TopAbs_SHELL); shell.More(); shell.Next()) {
        std::vector<TopoDS_Shape> faces;
        for (TopoDS_Iterator face(shell.Current()); face.More(); face.Next()) {
            faces.push_back(face.Value());
        }
        const auto lowest = std::min_element(faces.begin(), faces.end(), [](const TopoDS_Shape& a, const TopoDS_Shape& b) {
            return std::pair(!isPlanar(a), topOf(a)) < std::pair(!isPlanar(b), topOf(b));
        });
        if (lowest != faces.end()) {
            std::rotate(faces.begin(), lowest, lowest + 1);
        }
        TopoDS_Shell reordered;
        builder.MakeShell(reordered);
        for (const TopoDS_Shape& face : faces) {
            builder.Add(reordered, face);
        }
        reordered.Closed(Standard_True);
        builder.Add(ordered, reordered.Oriented(shell.Current().Orientation()));
    }
    return ordered;
}

TopoDS_Solid SolidBuilder::build(const std::vector<Vertex>& patchPoints, const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "solid", 2);
    SolidBuilder builder(patchPoints);
    builder.closeParts(scope.Next());
    stopIfCancelled(scope);
    return builder.unite(scope.Next());
}
