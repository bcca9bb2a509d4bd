#include "model/ShapeConstruction.h"

#include "model/PatchTables.h"
#include "model/Tessellation.h"

void constructShape(const TeapotProperties& /*properties*/, std::vector<Vertex>& controlPoints,
                    std::vector<Vertex>& surfaceVertices, std::vector<Vertex>& controlVertices)
{
    // Until the parts are built from the properties, every generation shows the built-in teapot.
    tessellatePatches(kBodyFirstPatch, kPatchEnd, surfaceVertices, controlVertices, controlPoints,
                      patchIndices);
}
