/*
 * Sends a teapot's patches to the exporter for the chosen format. STEP and IGES take the control
 * points themselves, so density has no effect on them; the other formats get a surface sampled at
 * that density.
 */
#include "export/TeapotExporter.h"

#include "export/CadExporter.h"
#include "export/ColladaExporter.h"
#include "export/FiniteMesh.h"
#include "export/MeshExporter.h"
#include "model/SurfaceSampling.h"
#include "model/TeapotMeshGenerator.h"

void TeapotExporter::exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format, uint32_t density,
                              const std::string& path)
{
    if (format.content == ExportContent::Step || format.content == ExportContent::Iges) {
        // Points that are not finite make no surface a CAD reader could place.
        FiniteMesh::require(patchPoints);
        CadExporter::exportPatches(patchPoints, format, path);
        return;
    }
    const SurfaceSampling::Surface surface = SurfaceSampling::sample(patchPoints, density);
    // The triangle soup goes to the COLLADA exporter, which takes no format; whatever is left is a
    // mesh format, told apart by the format passed on.
    if (format.content == ExportContent::TriangleSoup) {
        ColladaExporter::exportMesh(surface.vertices, surface.indices, path);
        return;
    }
    MeshExporter::exportMesh(surface.vertices, surface.indices, format, path);
}

void TeapotExporter::exportDesign(const TeapotProperties& design, const ExportFormat& format, uint32_t density,
                                  const std::string& path)
{
    exportTo(constructPatchPoints(design), format, density, path);
}
