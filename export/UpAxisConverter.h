#pragma once

#include "export/ExportFormat.h"

#include <assimp/scene.h>

// Meets a format's convention for the up axis in a scene of the model, whose up axis is +z.
class UpAxisConverter {
public:
    // Takes the model's z-up to y-up: (x, y, z) becomes (x, z, -y), a quarter turn about x.
    static const aiMatrix4x4& zUpToYUp();

    // Rotates the meshes' positions and normals, or sets the root node's transform, or leaves the
    // scene as it is, as the handling says.
    static void apply(aiScene& scene, UpAxisHandling handling);
};
