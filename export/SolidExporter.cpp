/*
 * Makes a printable solid, or a vessel of pot and lid, from the patches' control points and writes
 * it to a path. The exportTo that takes options drives it: it checks format and options, has
 * SolidBuilder or VesselBuilder build the shape, turns that into the file's bytes with a
 * contentsOf, and hands them to FileReplacer. Everything is held in memory until that last step,
 * so a failure or a cancellation before it never touches the path. STEP is written from the shapes
 * themselves, the mesh formats from a SolidMesh of them.
 */
#include "export/SolidExporter.h"

#include "export/CadExporter.h"
#include "export/ExportCancelled.h"
#include "export/FileReplacer.h"
#include "export/FiniteMesh.h"
#include "export/MeshExporter.h"
#include "export/SolidBuilder.h"
#include "export/SolidMesh.h"
#include "export/ThreeMfWriter.h"
#include "export/VesselBuilder.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <TopoDS.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <gp_Trsf.hxx>

#include <stdexcept>

namespace {

void requireHeight(double heightMm)
{
    // Written as a negated "in range" so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(heightMm >= SolidExporter::kMinHeightMm && heightMm <= SolidExporter::kMaxHeightMm)) {
        throw std::invalid_argument("the height must be from 1 to 10000 mm");
    }
}

void stopIfCancelled(const Message_ProgressScope& scope)
{
    if (scope.UserBreak()) {
        throw ExportCancelled();
    }
}

void requireSolidFormat(const ExportFormat& format)
{
    if (format.solid == SolidOffer::Never) {
        throw std::invalid_argument(std::string("a solid cannot be written as ") + format.description);
    }
}

void writeContents(const std::string& path, const std::string& contents)
{
    FileReplacer::replaceContents(path, contents.data(), contents.size());
}

Bnd_Box boxOf(const TopoDS_Shape& shape)
{
    Bnd_Box box;
    // The two flags leave out any stored triangulation and the shape's tolerances, so the box
    // follows the exact geometry; the scale and the layout are computed from it and would be off
    // by whatever it were padded.
    BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
    return box;
}

// The lid moved off the pot onto the plate beside it, the gap apart along x.
TopoDS_Shape lidBeside(const Vessel& vessel)
{
    const Bnd_Box pot = boxOf(vessel.pot);
    const Bnd_Box lid = boxOf(vessel.lid);
    gp_Trsf move;
    // With the pot reaching x = 80 and the lid starting at x = -30, the shift is 80 + 10 + 30 =
    // 120 and the lid then starts at 90, one gap from the pot. A lid whose lowest point is at z =
    // 70 comes down by 70, to z = 0.
    move.SetTranslation(gp_Vec(pot.CornerMax().X() + SolidExporter::kLayoutGapMm - lid.CornerMin().X(), 0.0,
                               -lid.CornerMin().Z()));
    return BRepBuilderAPI_Transform(vessel.lid, move, Standard_True).Shape();
}

} // namespace

TopoDS_Shape SolidExporter::inPrinterFrame(const TopoDS_Shape& solid, double heightMm)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(solid, box, Standard_False, Standard_False);
    const double bottom = box.CornerMin().Z();
    // A solid from z = -0.5 to 1.5 asked for at 100 mm gets the scale 100 / 2 = 50 and is lifted
    // by 25, so it stands from 0 to 100. Scaling about the origin keeps the axis on x = y = 0.
    const double scale = heightMm / (box.CornerMax().Z() - bottom);
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(0.0, 0.0, 0.0), scale);
    gp_Trsf lifting;
    lifting.SetTranslation(gp_Vec(0.0, 0.0, -bottom * scale));
    // The right-hand factor acts first: the solid is scaled, then lifted. The lift is therefore
    // given in scaled lengths, as bottom * scale.
    BRepBuilderAPI_Transform transform(solid, lifting * scaling, Standard_True);
    return transform.Shape();
}

TopoDS_Shape SolidExporter::printableSolid(const std::vector<Vertex>& patchPoints, double heightMm,
                                           const Message_ProgressRange& progress)
{
    // Checked here as well as in exportTo, because this method is public and can be called
    // directly; the check comes before the long build.
    requireHeight(heightMm);
    // Points that are not finite make no surface to close.
    FiniteMesh::require(patchPoints);
    const TopoDS_Solid solid = SolidBuilder::build(patchPoints, progress);
    try {
        return inPrinterFrame(solid, heightMm);
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("the solid could not be brought to its size: ") + failure.GetMessageString());
    }
}

std::string SolidExporter::contentsOf(const TopoDS_Shape& printable, const ExportFormat& format, double heightMm,
                                      const Message_ProgressRange& progress)
{
    try {
        // Formats that hold no solid break out of the switch to the throw at the end, which lies
        // outside the try.
        switch (format.content) {
        case ExportContent::Step:
            return CadExporter::stepText(printable);
        case ExportContent::Mesh:
        case ExportContent::SolidMesh: {
            Message_ProgressScope scope(progress, "mesh", 2);
            // The deviation grows with the height, 0.5 mm at 1000 mm, so a larger print of the
            // same solid does not need more triangles. Meshing takes one of the scope's two steps;
            // the text or package made afterwards reports no progress of its own.
            const SolidMesh mesh = SolidMesh::of(printable, heightMm * kDeflectionPerHeight, scope.Next());
            stopIfCancelled(scope);
            if (format.content == ExportContent::SolidMesh) {
                return ThreeMfWriter::packageOf(mesh.vertices, mesh.indices);
            }
            return MeshExporter::contentsOf(mesh.vertices, mesh.indices, format, std::string("Teapot.") + format.extension);
        }
        case ExportContent::Iges:
        case ExportContent::TriangleSoup:
            break;
        }
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("OpenCASCADE failed: ") + failure.GetMessageString());
    }
    throw std::invalid_argument(std::string("a solid cannot be written as ") + format.description);
}

void SolidExporter::exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format, double heightMm,
                             const std::string& path, const Message_ProgressRange& progress)
{
    // The options' default kind is Filled, so this overload always writes the filled solid; the
    // wall and clearance defaults play no part, and the empty result is dropped.
    SolidOptions options;
    options.heightMm = heightMm;
    exportTo(patchPoints, format, options, path, progress);
}

std::string SolidExporter::contentsOf(const Vessel& vessel, const ExportFormat& format, double heightMm,
                                      const Message_ProgressRange& progress)
{
    try {
        switch (format.content) {
        case ExportContent::Step:
            // The pot's surfaces as B-splines: OpenCASCADE's STEP reader dropped the cavity's walls
            // when they were kept as swept offset curves, and broke the pot into shells.
            return CadExporter::stepAssemblyText(
                "teapot", {{"pot", SolidBuilder::bottomFirst(TopoDS::Solid(BRepBuilderAPI_NurbsConvert(vessel.pot, Standard_True).Shape()))},
                           {"lid", vessel.lid}});
        case ExportContent::Mesh:
        case ExportContent::SolidMesh: {
            Message_ProgressScope scope(progress, "mesh", 3);
            const double deflection = heightMm * kDeflectionPerHeight;
            // Not const, unlike the lid's mesh, because the lid's triangles may be appended to it
            // below.
            SolidMesh pot = SolidMesh::of(vessel.pot, deflection, scope.Next());
            stopIfCancelled(scope);
            const SolidMesh lid = SolidMesh::of(lidBeside(vessel), deflection, scope.Next());
            stopIfCancelled(scope);
            if (format.content == ExportContent::SolidMesh) {
                // Each object keeps its own vertex list, so the indices need no shift here.
                return ThreeMfWriter::packageOf({{"pot", pot.vertices, pot.indices}, {"lid", lid.vertices, lid.indices}});
            }
            // One list of two shells: the lid's points after the pot's.
            const auto offset = static_cast<uint32_t>(pot.vertices.size());
            // The offset has to be read before this insertion makes the list longer. With 1000 pot
            // vertices the lid's vertex 5 becomes 1005; without the shift its triangles would join
            // the pot's points.
            pot.vertices.insert(pot.vertices.end(), lid.vertices.begin(), lid.vertices.end());
            for (const uint32_t index : lid.indices) {
                pot.indices.push_back(offset + index);
            }
            return MeshExporter::contentsOf(pot.vertices, pot.indices, format, std::string("Teapot.") + format.extension);
        }
        case ExportContent::Iges:
        case ExportContent::TriangleSoup:
            break;
        }
    } catch (const Standard_Failure& failure) {
        throw std::runtime_error(std::string("OpenCASCADE failed: ") + failure.GetMessageString());
    }
    throw std::invalid_argument(std::string("a vessel cannot be written as ") + format.description);
}

SolidExporter::Result SolidExporter::exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format,
                                              const SolidOptions& options, const std::string& path,
                                              const Message_ProgressRange& progress)
{
    // Format and options are refused before any geometry is built, so a wrong request fails at
    // once.
    requireSolidFormat(format);
    const std::string fault = options.fault();
    if (!fault.empty()) {
        throw std::invalid_argument(fault);
    }
    // Building counts for two thirds of the progress, making the contents for one third.
    Message_ProgressScope scope(progress, "solid", 3);
    if (options.kind == SolidOptions::Kind::Filled) {
        const TopoDS_Shape printable = printableSolid(patchPoints, options.heightMm, scope.Next(2));
        stopIfCancelled(scope);
        const std::string contents = contentsOf(printable, format, options.heightMm, scope.Next());
        // The last point at which a cancellation counts: once writeContents begins, the progress
        // indicator is not asked again.
        stopIfCancelled(scope);
        writeContents(path, contents);
        // A filled solid has no capacity or fill line, so both stay 0.
        return {};
    }
    // The filled branch gets this check inside printableSolid; the vessel does not pass through
    // there.
    FiniteMesh::require(patchPoints);
    const Vessel vessel = VesselBuilder::build(patchPoints, options, scope.Next(2));
    stopIfCancelled(scope);
    const std::string contents = contentsOf(vessel, format, options.heightMm, scope.Next());
    stopIfCancelled(scope);
    writeContents(path, contents);
    return {vessel.capacityMl, vessel.fillHeightMm};
}
