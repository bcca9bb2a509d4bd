#include "export/VesselBuilder.h"

#include "export/ExportCancelled.h"
#include "export/PatchShapeBuilder.h"
#include "export/SolidBuilder.h"
#include "model/PatchTables.h"

#include <BOPAlgo_Tools.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepAdaptor_CompCurve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <limits>
#include <cmath>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

constexpr double kCubicMmPerMl = 1000.0;
// Cross-sections of the spout's tube lofted into its channel, from its base to its tip.
constexpr int kChannelSections = 9;
// The first and last cross-sections lie this far inside the tube's patches, in their parameter: on
// the patches' edges they would lie in the planes of the spout's caps.
constexpr double kSectionInset = 0.02;
// The corners of each cross-section's polygon: each is a face along the channel that the cut meets
// with the tube's faces, so few; the polygon lies inside the shrunk section, so the wall stays.
constexpr int kPointsAroundSection = 8;
// Samples of the spout's lip, around it and along its roll, where its crest is looked for.
constexpr int kLipSamplesAround = 32;
constexpr int kLipSamplesAlong = 64;
// How far past its ends the channel runs: into the cavity and out over the lip, in walls.
constexpr double kChannelOverrunWalls = 3.0;
// A margin beyond the model, for tools that must reach through it, in model units.
constexpr double kBeyond = 1.0;
// Halvings in the search for the largest wall that works: 2^-12 of the wall asked for.
constexpr int kWallSearchSteps = 12;
// The offset of the body costs more: its search stops when the largest wall is known to this many
// millimetres, half the message's rounding.
constexpr double kOffsetSearchMm = 0.05;

// The spout's tube (the patches from its base to the lip) and its lip, as their patch numbers.
constexpr uint32_t kSpoutTubeFirst = kSpoutFirstPatch;
constexpr uint32_t kSpoutLipFirst = kSpoutFirstPatch + 2;

void stopIfCancelled(const Message_ProgressScope& scope)
{
    if (scope.UserBreak()) {
        throw ExportCancelled();
    }
}

Bnd_Box boxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    return box;
}

double volumeOf(const TopoDS_Shape& shape)
{
    GProp_GProps volume;
    BRepGProp::VolumeProperties(shape, volume);
    return volume.Mass();
}

std::vector<uint32_t> patchRange(uint32_t first, uint32_t end)
{
    std::vector<uint32_t> patches(end - first);
    std::iota(patches.begin(), patches.end(), first);
    return patches;
}

// The one sub-shape of the type in the shape; `what` names it in the failure.
TopoDS_Shape onlyOne(const TopoDS_Shape& shape, TopAbs_ShapeEnum type, const std::string& what)
{
    TopExp_Explorer found(shape, type);
    if (!found.More()) {
        throw std::runtime_error(what + " is empty");
    }
    const TopoDS_Shape one = found.Current();
    found.Next();
    if (found.More()) {
        throw std::runtime_error(what + " falls apart into pieces");
    }
    return one;
}

TopoDS_Solid onlySolid(const TopoDS_Shape& shape, const std::string& what)
{
    return TopoDS::Solid(onlyOne(shape, TopAbs_SOLID, what));
}

template <typename Operation>
TopoDS_Shape done(Operation& operation, const std::string& what, const Message_ProgressRange& progress)
{
    operation.SetRunParallel(Standard_True);
    operation.Build(progress);
    if (progress.UserBreak()) {
        throw ExportCancelled();
    }
    if (operation.HasErrors() || !operation.IsDone()) {
        throw std::runtime_error("OpenCASCADE could not make " + what);
    }
    return operation.Shape();
}

// A Boolean operation of two shapes (BRepAlgoAPI_Common, _Fuse).
template <typename Operation>
TopoDS_Shape boolean(const TopoDS_Shape& argument, const TopoDS_Shape& tool, const std::string& what)
{
    Operation operation;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(argument);
    tools.Append(tool);
    operation.SetArguments(arguments);
    operation.SetTools(tools);
    return done(operation, what, Message_ProgressRange());
}

TopoDS_Shape common(const TopoDS_Shape& a, const TopoDS_Shape& b, const std::string& what)
{
    return boolean<BRepAlgoAPI_Common>(a, b, what);
}

TopoDS_Shape fused(const TopoDS_Shape& a, const TopoDS_Shape& b, const std::string& what)
{
    return boolean<BRepAlgoAPI_Fuse>(a, b, what);
}

TopoDS_Shape cut(const TopoDS_Shape& a, const TopoDS_Shape& b, const std::string& what)
{
    return boolean<BRepAlgoAPI_Cut>(a, b, what);
}

// Everything of the box's width and depth below `top`, above `bottom`.
TopoDS_Shape slab(const Bnd_Box& around, double bottom, double top)
{
    const gp_Pnt low(around.CornerMin().X() - kBeyond, around.CornerMin().Y() - kBeyond, bottom);
    const gp_Pnt high(around.CornerMax().X() + kBeyond, around.CornerMax().Y() + kBeyond, top);
    return BRepPrimAPI_MakeBox(low, high).Shape();
}

// A ring about the axis, from `inner` to `outer`, between the heights; a disc when `inner` is 0.
TopoDS_Shape ring(double inner, double outer, double bottom, double top)
{
    const gp_Ax2 axis(gp_Pnt(0.0, 0.0, bottom), gp_Dir(0.0, 0.0, 1.0));
    const TopoDS_Shape disc = BRepPrimAPI_MakeCylinder(axis, outer, top - bottom).Shape();
    if (inner <= 0.0) {
        return disc;
    }
    BRepAlgoAPI_Cut hole(disc, BRepPrimAPI_MakeCylinder(axis, inner, top - bottom).Shape());
    return hole.Shape();
}

// The face's outline moved inward by `distance` within its plane, as a face with one outline;
// none where the face is too narrow for it, or the offset splits it.
std::optional<TopoDS_Face> shrunk(const TopoDS_Face& face, double distance)
{
    BRepOffsetAPI_MakeOffset offset(face, GeomAbs_Arc);
    offset.Perform(-distance);
    if (!offset.IsDone()) {
        return std::nullopt;
    }
    TopExp_Explorer wires(offset.Shape(), TopAbs_WIRE);
    if (!wires.More()) {
        return std::nullopt;
    }
    const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
    wires.Next();
    if (wires.More()) {
        return std::nullopt;
    }
    BRepBuilderAPI_MakeFace inner(wire, Standard_True);
    if (!inner.IsDone()) {
        return std::nullopt;
    }
    return inner.Face();
}

// The largest distance below `tooFar` that `works`, found by halving until it is known to `within`;
// no distance at all is taken to work.
template <typename Works>
double largestThatWorks(double tooFar, double within, Works works)
{
    double fits = 0.0;
    for (int step = 0; step < kWallSearchSteps && tooFar - fits > within; ++step) {
        const double middle = (fits + tooFar) / 2.0;
        (works(middle) ? fits : tooFar) = middle;
    }
    return fits;
}

// The largest distance below `tooFar` that the face can be shrunk by.
double largestShrink(const TopoDS_Face& face, double tooFar)
{
    return largestThatWorks(tooFar, 0.0, [&](double distance) { return shrunk(face, distance).has_value(); });
}

// The solid offset inward by `distance` along its surfaces' normals; none where OpenCASCADE cannot
// make it (the solid is narrower than twice the distance somewhere), which the caller refuses.
std::optional<TopoDS_Shape> offsetInward(const TopoDS_Solid& solid, double distance)
{
    BRepOffsetAPI_MakeOffsetShape offset;
    try {
        offset.PerformByJoin(solid, -distance, SolidBuilder::kTolerance, BRepOffset_Skin, Standard_False,
                             Standard_False, GeomAbs_Intersection);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
    if (!offset.IsDone()) {
        return std::nullopt;
    }
    return offset.Shape();
}

// A length in millimetres as a message shows it, rounded down to what still works.
std::string mmDown(double mm)
{
    std::ostringstream text;
    text.precision(1);
    text << std::fixed << std::floor(mm * 10.0) / 10.0 << " mm";
    return text.str();
}

// The closed wire of the section of `faces` by the plane that runs through `point`.
TopoDS_Wire sectionThrough(const TopoDS_Shape& faces, const gp_Pln& plane, const gp_Pnt& point, const std::string& what)
{
    BRepAlgoAPI_Section section(faces, plane, Standard_False);
    section.Approximation(Standard_True);
    section.Build();
    if (!section.IsDone()) {
        throw std::runtime_error("OpenCASCADE could not cut a cross-section of " + what);
    }
    TopoDS_Shape wires;
    BOPAlgo_Tools::EdgesToWires(section.Shape(), wires, Standard_True);
    TopoDS_Wire nearest;
    double nearestDistance = std::numeric_limits<double>::max();
    for (TopExp_Explorer wire(wires, TopAbs_WIRE); wire.More(); wire.Next()) {
        const Bnd_Box box = boxOf(wire.Current());
        const double distance = box.Distance([&] {
            Bnd_Box at;
            at.Add(point);
            return at;
        }());
        if (BRep_Tool::IsClosed(wire.Current()) && distance < nearestDistance) {
            nearest = TopoDS::Wire(wire.Current());
            nearestDistance = distance;
        }
    }
    if (nearest.IsNull()) {
        throw std::runtime_error("a cross-section of " + what + " is not closed");
    }
    return nearest;
}

// The closed wire as a polygon through evenly spaced points of it, starting at the point nearest
// `start` and going round towards -y: the loft then joins the sections' points in turn by flat
// faces, which meet the patches' surfaces in curves OpenCASCADE finds fast, where smooth
// surfaces that run parallel to the patches cost seconds.
TopoDS_Wire polygonAround(const TopoDS_Wire& wire, const gp_Pnt& start)
{
    BRepAdaptor_CompCurve curve(wire);
    GCPnts_UniformAbscissa spacing(curve, kPointsAroundSection + 1);
    if (!spacing.IsDone()) {
        throw std::runtime_error("OpenCASCADE could not space points around a cross-section of the spout");
    }
    std::vector<gp_Pnt> points;
    for (int k = 1; k <= kPointsAroundSection; ++k) {
        points.push_back(curve.Value(spacing.Parameter(k)));
    }
    const auto nearest = std::min_element(points.begin(), points.end(), [&](const gp_Pnt& a, const gp_Pnt& b) {
        return a.SquareDistance(start) < b.SquareDistance(start);
    });
    std::rotate(points.begin(), nearest, points.end());
    if (points[1].Y() > points.back().Y()) {
        std::reverse(points.begin() + 1, points.end());
    }
    BRepBuilderAPI_MakePolygon polygon;
    for (const gp_Pnt& point : points) {
        polygon.Add(point);
    }
    polygon.Close();
    return polygon.Wire();
}

class Hollowing {
public:
    Hollowing(const std::vector<Vertex>& patchPoints, const SolidOptions& options)
        : patchPoints(patchPoints)
        , options(options)
        , parts(patchPoints, SolidBuilder::Lid::Apart)
    {
    }

    Vessel build(const Message_ProgressRange& progress)
    {
        // Weighed by the time each step takes on the default teapot: the hollowing most.
        Message_ProgressScope scope(progress, "vessel", 10);
        parts.closeParts(scope.Next());
        stopIfCancelled(scope);
        const TopoDS_Solid filled = parts.unite(scope.Next(2));
        stopIfCancelled(scope);
        measure(filled);
        const TopoDS_Shape cavity = this->cavity();
        stopIfCancelled(scope);
        const TopoDS_Shape channel = this->channel();
        scope.Next();
        stopIfCancelled(scope);
        BRepAlgoAPI_Cut hollowing;
        TopTools_ListOfShape arguments, tools;
        arguments.Append(filled);
        tools.Append(cavity);
        tools.Append(channel);
        hollowing.SetArguments(arguments);
        hollowing.SetTools(tools);
        hollowing.SetFuzzyValue(SolidBuilder::kTolerance);
        const TopoDS_Solid pot = checked(onlySolid(done(hollowing, "the pot's cavity", scope.Next(5)), "the pot"), "the pot");
        stopIfCancelled(scope);
        const TopoDS_Solid lid = checked(seatedLid(), "the lid");
        scope.Next();
        Vessel vessel;
        vessel.fillHeightMm = (fillHeight() - bottom) * scale;
        vessel.capacityMl = capacity(filled, pot) * scale * scale * scale / kCubicMmPerMl;
        vessel.pot = SolidBuilder::bottomFirst(TopoDS::Solid(inPrinterFrame(pot)));
        vessel.lid = SolidBuilder::bottomFirst(TopoDS::Solid(inPrinterFrame(lid)));
        return vessel;
    }

private:
    // The frame and the lengths in model units.
    void measure(const TopoDS_Solid& filled)
    {
        Bnd_Box design = boxOf(filled);
        design.Add(boxOf(parts.lidSolid()));
        outline = design;
        bottom = design.CornerMin().Z();
        scale = options.heightMm / (design.CornerMax().Z() - bottom);
        wall = options.wallMm / scale;
        clearance = options.clearanceMm / scale;
        const Bnd_Box lid = boxOf(parts.lidSolid());
        seat = lid.CornerMin().Z();
        opening = (lid.CornerMax().X() - lid.CornerMin().X()) / 2.0;
        gallery = std::max(2.0 * wall, VesselBuilder::kLeastGalleryMm / scale);
        if (opening - gallery <= wall) {
            throw std::runtime_error("the lid is too narrow for a gallery to rest on at this wall" +
                                     largestWallClause(largestGalleryWall()));
        }
    }

    // The largest wall that leaves the lid's opening a gallery of max(2 walls, its least width) and
    // a wall inside it.
    double largestGalleryWall() const
    {
        const double least = VesselBuilder::kLeastGalleryMm / scale;
        return opening / 3.0 >= least / 2.0 ? opening / 3.0 : std::min(opening - least, least / 2.0);
    }

    // What a refusal adds about the largest wall (in model units) that works; nothing when even
    // the thinnest wall the options allow does not.
    std::string largestWallClause(double largest) const
    {
        if (largest * scale < SolidOptions::kMinWallMm) {
            return "";
        }
        return ": the largest wall that works is " + mmDown(largest * scale);
    }

    // The body's inside: the body below the gallery, offset inward by the wall along its surfaces'
    // normals (a floor and walls one wall thick, under a ceiling one wall below the gallery's top),
    // and the gallery's opening through the flat face across the body's top ring. Above that face
    // is air already: the opening stops a wall above it, short of a rim that leans in over the lid,
    // whose inner side it would otherwise cut at a grazing angle.
    TopoDS_Shape cavity() const
    {
        const TopoDS_Solid lower = onlySolid(common(parts.bodySolid(), slab(outline, bottom - kBeyond, seat), "the body below the gallery"), "the body below the gallery");
        const std::optional<TopoDS_Shape> inside = offsetInward(lower, wall);
        if (!inside) {
            const double largest = largestThatWorks(wall, kOffsetSearchMm / scale,
                                                    [&](double distance) { return offsetInward(lower, distance).has_value(); });
            throw std::runtime_error("the body's wall could not be offset: it is narrower than two walls" +
                                     largestWallClause(largest));
        }
        const double through = std::max(seat, topRingPlane()) + wall;
        const TopoDS_Shape opening = ring(0.0, this->opening - gallery, seat - 2.0 * wall, through);
        return fused(*inside, opening, "the cavity");
    }

    // The spout's channel: its tube's cross-sections, each in the plane across the tube, shrunk by
    // the wall and lofted; it runs on into the cavity and out over the lip, and stays above the
    // floor.
    TopoDS_Shape channel() const
    {
        const TopoDS_Shape tube = PatchShapeBuilder::build(patchPoints, patchRange(kSpoutTubeFirst, kSpoutLipFirst));
        const Handle(Geom_Surface) half = BRep_Tool::Surface(TopoDS::Face(onlyOne(PatchShapeBuilder::build(patchPoints, {kSpoutTubeFirst}), TopAbs_FACE, "the spout")));
        BRepOffsetAPI_ThruSections loft(Standard_True, Standard_True);
        std::vector<TopoDS_Face> faces;
        std::vector<gp_Pnt> starts;
        std::vector<TopoDS_Wire> sections;
        for (int k = 0; k < kChannelSections; ++k) {
            const double along = kSectionInset + (1.0 - 2.0 * kSectionInset) * k / (kChannelSections - 1);
            const gp_Pnt top = half->Value(along, 0.0);
            const gp_Pnt low = half->Value(along, 1.0);
            const gp_Vec across = gp_Vec(top, low).Crossed(gp_Vec(0.0, 1.0, 0.0));
            const gp_Pln plane(top, gp_Dir(across));
            const std::string what = "the spout";
            const TopoDS_Face face = BRepBuilderAPI_MakeFace(sectionThrough(tube, plane, top, what), Standard_True).Face();
            faces.push_back(face);
            starts.push_back(top);
        }
        for (std::size_t k = 0; k < faces.size(); ++k) {
            const std::optional<TopoDS_Face> inside = shrunk(faces[k], wall);
            if (!inside) {
                refuseChannel(faces, k);
            }
            sections.push_back(polygonAround(BRepTools::OuterWire(*inside), starts[k]));
        }
        // On past the ends, along the tube: into the cavity, and out above the lip.
        const auto centreOf = [](const TopoDS_Shape& wire) {
            const Bnd_Box box = boxOf(wire);
            return gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2.0);
        };
        const double overrun = kChannelOverrunWalls * wall;
        gp_Vec into(centreOf(sections[1]), centreOf(sections[0]));
        gp_Vec out(centreOf(sections[kChannelSections - 2]), centreOf(sections.back()));
        const double outLength = lipCrest() - centreOf(sections.back()).Z() + overrun;
        const auto moved = [](const TopoDS_Wire& wire, const gp_Vec& by) {
            gp_Trsf shift;
            shift.SetTranslation(by);
            return TopoDS::Wire(BRepBuilderAPI_Transform(wire, shift, Standard_True).Shape());
        };
        loft.AddWire(moved(sections.front(), into.Normalized() * overrun));
        for (const TopoDS_Wire& wire : sections) {
            loft.AddWire(wire);
        }
        loft.AddWire(moved(sections.back(), out.Normalized() * std::max(outLength, overrun)));
        loft.CheckCompatibility(Standard_False);
        loft.Build();
        if (!loft.IsDone()) {
            throw std::runtime_error("OpenCASCADE could not loft the spout's channel");
        }
        const TopoDS_Shape channel = loft.Shape();
        if (boxOf(channel).CornerMin().Z() >= floor()) {
            return channel;
        }
        return common(channel, slab(outline, floor(), outline.CornerMax().Z() + kBeyond), "the channel above the floor");
    }

    // The spout's cross-section `narrow` (of `faces`, from base to tip) leaves no channel inside a
    // wall: refused, naming where, with the largest wall that leaves every section a channel.
    [[noreturn]] void refuseChannel(const std::vector<TopoDS_Face>& faces, std::size_t narrow) const
    {
        double largest = wall;
        for (const TopoDS_Face& face : faces) {
            largest = std::min(largest, largestShrink(face, wall));
        }
        const std::string where = 2 * narrow >= faces.size() ? "the spout's tip" : "the spout's tube";
        throw std::runtime_error(where + " is narrower than two walls and a channel" + largestWallClause(largest));
    }

    double floor() const { return bottom + wall; }

    // The height of the body's highest flat face: the one across its top ring.
    double topRingPlane() const
    {
        double highest = std::numeric_limits<double>::lowest();
        for (TopExp_Explorer face(parts.bodySolid(), TopAbs_FACE); face.More(); face.Next()) {
            if (!Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face.Current()))).IsNull()) {
                highest = std::max(highest, boxOf(face.Current()).CornerMax().Z());
            }
        }
        return highest;
    }

    // The highest points of the lip's roll, around it: liquid first spills over the lowest of them.
    double lipCrest() const
    {
        double crest = std::numeric_limits<double>::max();
        const TopoDS_Shape lip = PatchShapeBuilder::build(patchPoints, patchRange(kSpoutLipFirst, kLidFirstPatch));
        for (TopExp_Explorer face(lip, TopAbs_FACE); face.More(); face.Next()) {
            const Handle(Geom_Surface) surface = BRep_Tool::Surface(TopoDS::Face(face.Current()));
            for (int a = 0; a <= kLipSamplesAround; ++a) {
                double highest = std::numeric_limits<double>::lowest();
                for (int b = 0; b <= kLipSamplesAlong; ++b) {
                    highest = std::max(highest, surface->Value(double(b) / kLipSamplesAlong, double(a) / kLipSamplesAround).Z());
                }
                crest = std::min(crest, highest);
            }
        }
        return crest;
    }

    // Where liquid first spills out: over the rim's bead or the spout's lip, the lower.
    double fillHeight() const { return std::min(boxOf(parts.bodySolid()).CornerMax().Z(), lipCrest()); }

    // The lid pulled in by the clearance, clear of a rim that leans in over its edge, with its
    // skirt.
    TopoDS_Solid seatedLid() const
    {
        const double top = outline.CornerMax().Z() + kBeyond;
        const TopoDS_Shape edged = common(parts.lidSolid(), ring(0.0, opening - clearance, seat - kBeyond, top), "the lid's edge");
        const TopoDS_Shape pulledIn = cut(edged, parts.bodySolid(), "the lid under the rim");
        const double skirtOuter = opening - gallery - clearance;
        const double depth = std::max(VesselBuilder::kLeastSkirtMm / scale, 3.0 * wall);
        const TopoDS_Shape skirt = ring(skirtOuter - wall, skirtOuter, seat - depth, seat + wall / 4.0);
        return onlySolid(fused(pulledIn, skirt, "the lid's skirt"), "the lid");
    }

    // The liquid below the fill line: the filled solid's volume there less the pot's.
    double capacity(const TopoDS_Solid& filled, const TopoDS_Solid& pot) const
    {
        const double fill = fillHeight();
        return volumeBelow(filled, fill, "the filled solid") + volumeBelow(parts.lidSolid(), fill, "the lid") -
               volumeBelow(pot, fill, "the pot");
    }

    // The solid's volume below the height. OpenCASCADE's common of a solid and a box at times
    // returns nothing for a plane at one height (the pot's at the crest of a lip, for one); the
    // volume is then the whole less what lies above, which that plane's other side gives.
    double volumeBelow(const TopoDS_Solid& solid, double z, const std::string& what) const
    {
        const double below = volumeOf(common(solid, slab(outline, bottom - kBeyond, z), what + " below the fill line"));
        if (below > 0.0 || z <= boxOf(solid).CornerMin().Z()) {
            return below;
        }
        const double whole = volumeOf(solid);
        const double above = volumeOf(common(solid, slab(outline, z, outline.CornerMax().Z() + kBeyond), what + " above the fill line"));
        if (!(above < whole)) {
            throw std::runtime_error("the volume of " + what + " below the fill line could not be measured");
        }
        return whole - above;
    }

    TopoDS_Solid checked(const TopoDS_Solid& solid, const std::string& what) const
    {
        if (!BRepCheck_Analyzer(solid).IsValid()) {
            throw std::runtime_error(what + " is not a valid solid");
        }
        return solid;
    }

    TopoDS_Shape inPrinterFrame(const TopoDS_Shape& shape) const
    {
        gp_Trsf scaling;
        scaling.SetScale(gp_Pnt(0.0, 0.0, 0.0), scale);
        gp_Trsf lifting;
        lifting.SetTranslation(gp_Vec(0.0, 0.0, -bottom * scale));
        return BRepBuilderAPI_Transform(shape, lifting * scaling, Standard_True).Shape();
    }

    const std::vector<Vertex>& patchPoints;
    SolidOptions options;
    SolidBuilder parts;
    Bnd_Box outline;
    double bottom = 0.0;
    double scale = 1.0;
    double wall = 0.0;
    double clearance = 0.0;
    double seat = 0.0;    // the plane of the lid's lowest ring, the gallery's top
    double opening = 0.0; // the radius of the lid's lowest ring
    double gallery = 0.0;
};

} // namespace

Vessel VesselBuilder::build(const std::vector<Vertex>& patchPoints, const SolidOptions& options,
                            const Message_ProgressRange& progress)
{
    try {
        Hollowing hollowing(patchPoints, options);
        return hollowing.build(progress);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("the vessel failed in OpenCASCADE: ") + failure.GetMessageString());
    }
}
