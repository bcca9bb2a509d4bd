#include "export/TeapotExporter.h"

#include "export/CadExporter.h"
#include "export/FiniteMesh.h"
#include "export/MeshExporter.h"
#include "model/SurfaceSampling.h"

void TeapotExporter::exportTo(const std::vector<Vertex>& patchPoints, const ExportFormat& format, uint32_t density,
                              const std::string& path)
{
    if (format.content != ExportContent::Mesh) {
        // Points that are not finite make no surface a CAD reader could place.
        FiniteMesh::require(patchPoints);
        CadExporter::exportPatches(patchPoints, format, path);
        return;
    }
    const SurfaceSampling::Surface surface = SurfaceSampling::sample(patchPoints, density);
    MeshExporter::exportMesh(surface.vertices, surface.indices, format, path);
}
