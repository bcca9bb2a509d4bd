#include "export/SolidBuilder.h"

#include "export/ExportCancelled.h"
#include "export/PatchShapeBuilder.h"
#include "model/PatchTables.h"

#include <BOPAlgo_Tools.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepFill_Filling.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Message_ProgressScope.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// How far a tube's end may reach into the body, in widths of the end: the first of these lengths
// that puts the end's ring inside the body with room to spare is taken.
constexpr double kReachesInWidths[] = {0.05, 0.1, 0.2, 0.4, 0.8};
// Room to spare: the ring a half again as far along lies inside the body too.
constexpr double kReachMargin = 1.5;
// Points along each edge of a ring at which it is checked to lie inside the body.
constexpr int kRingSamplesPerEdge = 4;
// Where the direction of a tube's end is read: this far into the end's patch from its edge, in
// the patch's parameters.
constexpr double kEndStep = 0.01;
constexpr int kTubeEnds = 2;

std::vector<uint32_t> patchRange(uint32_t first, uint32_t end)
{
    std::vector<uint32_t> patches(end - first);
    std::iota(patches.begin(), patches.end(), first);
    return patches;
}

std::vector<uint32_t> bodyAndLidPatches()
{
    std::vector<uint32_t> patches = patchRange(kBodyFirstPatch, kHandleFirstPatch);
    const std::vector<uint32_t> lid = patchRange(kLidFirstPatch, kPatchEnd);
    patches.insert(patches.end(), lid.begin(), lid.end());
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

Bnd_Box boxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    return box;
}

gp_Pnt centreOf(const Bnd_Box& box)
{
    return gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0);
}

// One open end of a tube.
struct TubeEnd {
    TopoDS_Wire ring;
    gp_Pnt centre;
    double width = 0.0;
    gp_Vec outward; // along the tube, away from it
};

// The direction in which the tube runs out at its end: from points just inside the end's faces to
// the points of the end's edges, on average.
gp_Vec outwardAt(const TopoDS_Wire& ring, const TopoDS_Shape& tubeFaces)
{
    TopTools_IndexedDataMapOfShapeListOfShape facesByEdge;
    TopExp::MapShapesAndAncestors(tubeFaces, TopAbs_EDGE, TopAbs_FACE, facesByEdge);
    gp_Vec sum;
    for (TopExp_Explorer explorer(ring, TopAbs_EDGE); explorer.More(); explorer.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
        const TopTools_ListOfShape* faces = facesByEdge.Seek(edge);
        if (faces == nullptr || faces->IsEmpty() || BRep_Tool::Degenerated(edge)) {
            continue;
        }
        const TopoDS_Face& face = TopoDS::Face(faces->First());
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom2d_Curve) line = BRep_Tool::CurveOnSurface(edge, face, first, last);
        if (line.IsNull()) {
            continue;
        }
        double uMin = 0.0, uMax = 0.0, vMin = 0.0, vMax = 0.0;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        surface->Bounds(uMin, uMax, vMin, vMax);
        const gp_Pnt2d onEdge = line->Value((first + last) / 2.0);
        const gp_Pnt2d middle((uMin + uMax) / 2.0, (vMin + vMax) / 2.0);
        const gp_Pnt2d inside = onEdge.Translated(gp_Vec2d(onEdge, middle) * kEndStep);
        sum += gp_Vec(surface->Value(inside.X(), inside.Y()), surface->Value(onEdge.X(), onEdge.Y())).Normalized();
    }
    if (sum.Magnitude() <= SolidBuilder::kTolerance) {
        throw std::runtime_error("the direction of a tube's end could not be found");
    }
    return sum.Normalized();
}

std::vector<TubeEnd> endsOf(const TopoDS_Shape& tubeFaces, const std::string& part)
{
    std::vector<TubeEnd> ends;
    for (const TopoDS_Wire& ring : openRings(tubeFaces)) {
        const Bnd_Box box = boxOf(ring);
        ends.push_back({ring, centreOf(box), std::sqrt(box.SquareExtent()), outwardAt(ring, tubeFaces)});
    }
    if (ends.size() != kTubeEnds) {
        throw std::runtime_error(part + " is not a tube with two open ends");
    }
    return ends;
}

// Points along the ring, for telling whether it lies inside the body.
std::vector<gp_Pnt> samplesOf(const TopoDS_Wire& ring)
{
    std::vector<gp_Pnt> points;
    for (TopExp_Explorer explorer(ring, TopAbs_EDGE); explorer.More(); explorer.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(explorer.Current());
        double first = 0.0;
        double last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        for (int k = 0; !curve.IsNull() && k < kRingSamplesPerEdge; ++k) {
            points.push_back(curve->Value(first + (last - first) * k / kRingSamplesPerEdge));
        }
    }
    return points;
}

bool allInside(BRepClass3d_SolidClassifier& body, const std::vector<gp_Pnt>& points, const gp_Vec& shift)
{
    return std::all_of(points.begin(), points.end(), [&](const gp_Pnt& point) {
        body.Perform(point.Translated(shift), SolidBuilder::kTolerance);
        return body.State() == TopAbs_IN;
    });
}

// Where the end is carried for its ring to lie well inside the body: along the tube, or, where
// that leaves the body again first (an end on the body's bottom edge), toward the body's middle.
gp_Vec reachInto(const TopoDS_Solid& body, const TubeEnd& end, const std::string& part)
{
    BRepClass3d_SolidClassifier classifier(body);
    GProp_GProps mass;
    BRepGProp::VolumeProperties(body, mass);
    const std::vector<gp_Pnt> ring = samplesOf(end.ring);
    for (const gp_Vec& direction : {end.outward, gp_Vec(end.centre, mass.CentreOfMass()).Normalized()}) {
        for (const double widths : kReachesInWidths) {
            const gp_Vec shift = direction * (widths * end.width);
            if (allInside(classifier, ring, shift) && allInside(classifier, ring, shift * kReachMargin)) {
                return shift;
            }
        }
    }
    throw std::runtime_error(part + " does not reach the body: an end of it stays outside");
}

// The end's ring carried into the body, and its cap there: the faces that make the
// tube longer.
std::vector<TopoDS_Shape> prolongation(const TubeEnd& end, const std::string& part, const TopoDS_Solid& body)
{
    const TopoDS_Face cap = capOf(end.ring, "an end of " + part);
    BRepPrimAPI_MakePrism prism(cap, reachInto(body, end, part));
    if (!prism.IsDone()) {
        throw std::runtime_error("the end of " + part + " could not be carried into the body");
    }
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer face(prism.Shape(), TopAbs_FACE); face.More(); face.Next()) {
        if (!face.Current().IsSame(prism.FirstShape())) {
            faces.push_back(face.Current());
        }
    }
    return faces;
}

double distanceFromAxis(const gp_Pnt& point)
{
    return std::hypot(point.X(), point.Y());
}

// A tube whose ends both meet the body (the handle), or only the one nearer the body's axis, the
// other closed across (the spout's tip).
TopoDS_Solid closeTube(const TopoDS_Shape& tubeFaces, const std::string& part, bool openTip, const TopoDS_Solid& body,
                       const Message_ProgressRange& progress)
{
    std::vector<TubeEnd> ends = endsOf(tubeFaces, part);
    if (distanceFromAxis(ends[0].centre) > distanceFromAxis(ends[1].centre)) {
        std::swap(ends[0], ends[1]);
    }
    std::vector<TopoDS_Shape> pieces{tubeFaces};
    for (int k = 0; k < kTubeEnds; ++k) {
        if (openTip && k == kTubeEnds - 1) {
            pieces.push_back(capOf(ends[k].ring, "the tip of " + part));
            continue;
        }
        const std::vector<TopoDS_Shape> longer = prolongation(ends[k], part, body);
        pieces.insert(pieces.end(), longer.begin(), longer.end());
    }
    return solidOf(pieces, part, progress);
}

// The body with its lid: planar faces on the open rings, found in their planes together so that
// the gap between a lid and a rim that do not meet becomes one flat ring.
TopoDS_Solid closeBody(const TopoDS_Shape& bodyFaces, const Message_ProgressRange& progress)
{
    TopoDS_Compound rings;
    BRep_Builder builder;
    builder.MakeCompound(rings);
    for (const TopoDS_Wire& ring : openRings(bodyFaces)) {
        builder.Add(rings, ring);
    }
    TopoDS_Shape caps;
    if (!BOPAlgo_Tools::WiresToFaces(rings, caps)) {
        throw std::runtime_error("the body's open bottom is not flat, so no face closes it");
    }
    return solidOf({bodyFaces, caps}, "the body", progress);
}

std::vector<TopoDS_Solid> solidsOf(const TopoDS_Shape& shape)
{
    std::vector<TopoDS_Solid> solids;
    for (TopExp_Explorer solid(shape, TopAbs_SOLID); solid.More(); solid.Next()) {
        solids.push_back(TopoDS::Solid(solid.Current()));
    }
    return solids;
}

TopoDS_Shape fuse(const TopoDS_Solid& body, const std::vector<TopoDS_Solid>& parts, const Message_ProgressRange& progress)
{
    TopTools_ListOfShape arguments;
    arguments.Append(body);
    TopTools_ListOfShape tools;
    for (const TopoDS_Solid& part : parts) {
        tools.Append(part);
    }
    BRepAlgoAPI_Fuse fusing;
    fusing.SetArguments(arguments);
    fusing.SetTools(tools);
    fusing.SetFuzzyValue(SolidBuilder::kTolerance);
    fusing.SetRunParallel(Standard_True);
    fusing.Build(progress);
    if (progress.UserBreak()) {
        throw ExportCancelled();
    }
    if (fusing.HasErrors() || !fusing.IsDone()) {
        throw std::runtime_error("OpenCASCADE could not unite the body, the handle and the spout");
    }
    return fusing.Shape();
}

bool isPlanar(const TopoDS_Shape& face)
{
    return !Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face))).IsNull();
}

// The same solid with its flat faces first. Readers that check a solid's orientation (OpenCASCADE's
// shape healing among them) cast a ray from a point of its first face; from the flat bottom the ray
// meets nothing else, where one from a curved face can graze a rolled rim and turn the solid
// inside out.
TopoDS_Solid flatFacesFirst(const TopoDS_Solid& solid)
{
    BRep_Builder builder;
    TopoDS_Solid ordered;
    builder.MakeSolid(ordered);
    for (TopExp_Explorer shell(solid, TopAbs_SHELL); shell.More(); shell.Next()) {
        TopoDS_Shell faces;
        builder.MakeShell(faces);
        for (const bool flat : {true, false}) {
            for (TopoDS_Iterator face(shell.Current()); face.More(); face.Next()) {
                if (isPlanar(face.Value()) == flat) {
                    builder.Add(faces, face.Value());
                }
            }
        }
        faces.Closed(Standard_True);
        builder.Add(ordered, faces.Oriented(shell.Current().Orientation()));
    }
    return ordered;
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

SolidBuilder::SolidBuilder(const std::vector<Vertex>& patchPoints)
{
    guarded("making the faces", [&] {
        bodyFaces = PatchShapeBuilder::build(patchPoints, bodyAndLidPatches());
        handleFaces = PatchShapeBuilder::build(patchPoints, patchRange(kHandleFirstPatch, kSpoutFirstPatch));
        spoutFaces = PatchShapeBuilder::build(patchPoints, patchRange(kSpoutFirstPatch, kLidFirstPatch));
        return true;
    });
}

void SolidBuilder::closeParts(const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "caps", 3);
    guarded("closing the parts", [&] {
        body = closeBody(bodyFaces, scope.Next());
        stopIfCancelled(scope);
        handle = closeTube(handleFaces, "the handle", false, body, scope.Next());
        stopIfCancelled(scope);
        spout = closeTube(spoutFaces, "the spout", true, body, scope.Next());
        return true;
    });
    stopIfCancelled(scope);
}

TopoDS_Solid SolidBuilder::unite(const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "union", 1);
    return guarded("the union", [&] {
        const std::vector<TopoDS_Solid> united = solidsOf(fuse(body, {handle, spout}, scope.Next()));
        if (united.size() != 1) {
            // The part that stays apart when fused with the body alone is the one to name.
            for (const auto& [part, name] : {std::pair{handle, "the handle"}, std::pair{spout, "the spout"}}) {
                if (solidsOf(fuse(body, {part}, Message_ProgressRange())).size() != 1) {
                    throw std::runtime_error(std::string(name) + " does not reach the body, so the teapot is not one solid");
                }
            }
            throw std::runtime_error("the body, the handle and the spout do not make one solid");
        }
        const TopoDS_Solid solid = flatFacesFirst(united.front());
        if (!BRepCheck_Analyzer(solid).IsValid()) {
            throw std::runtime_error("the union of the body, the handle and the spout is not a valid solid");
        }
        if (!(volumeOf(solid) > 0.0)) {
            throw std::runtime_error("the union of the body, the handle and the spout has no volume");
        }
        return solid;
    });
}

TopoDS_Solid SolidBuilder::build(const std::vector<Vertex>& patchPoints, const Message_ProgressRange& progress)
{
    Message_ProgressScope scope(progress, "solid", 2);
    SolidBuilder builder(patchPoints);
    builder.closeParts(scope.Next());
    stopIfCancelled(scope);
    return builder.unite(scope.Next());
}
