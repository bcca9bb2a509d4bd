#include "export/SolidExporter.h"

#include "export/CadExporter.h"
#include "export/ExportCancelled.h"
#include "export/FileReplacer.h"
#include "export/FiniteMesh.h"
#include "export/MeshExporter.h"
#include "export/SolidBuilder.h"
#include "export/SolidMesh.h"
#include "export/ThreeMfWriter.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <gp_Trsf.hxx>

#include <stdexcept>

namespace {

void requireHeight(double heightMm)
{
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

} // namespace

TopoDS_Shape SolidExporter::inPrinterFrame(const TopoDS_Shape& solid, double heightMm)
{
    Bnd_Box box;
    BRepBndLib::AddOptimal(solid, box, Standard_False, Standard_False);
    const double bottom = box.CornerMin().Z();
    const double scale = heightMm / (box.CornerMax().Z() - bottom);
    gp_Trsf scaling;
    scaling.SetScale(gp_Pnt(0.0, 0.0, 0.0), scale);
    gp_Trsf lifting;
    lifting.SetTranslation(gp_Vec(0.0, 0.0, -bottom * scale));
    BRepBuilderAPI_Transform transform(solid, lifting * scaling, Standard_True);
    return transform.Shape();
}

TopoDS_Shape SolidExporter::printableSolid(const std::vector<Vertex>& patchPoints, double heightMm,
                                           const Message_ProgressRange& progress)
{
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
        switch (format.content) {
        case ExportContent::Step:
            return CadExporter::stepText(printable);
        case ExportContent::Mesh:
        case ExportContent::SolidMesh: {
            Message_ProgressScope scope(progress, "mesh", 2);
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
    if (format.solid == SolidOffer::Never) {
        throw std::invalid_argument(std::string("a solid cannot be written as ") + format.description);
    }
    Message_ProgressScope scope(progress, "solid", 3);
    const TopoDS_Shape printable = printableSolid(patchPoints, heightMm, scope.Next(2));
    stopIfCancelled(scope);
    const std::string contents = contentsOf(printable, format, heightMm, scope.Next());
    stopIfCancelled(scope);
    FileReplacer::replaceContents(path, contents.data(), contents.size());
}
