/*
 * Turns a z-up scene to y-up in place, either through the root node's transform or by rewriting
 * the mesh data, never both, since the turn would then apply twice.
 */
#include "export/UpAxisConverter.h"

namespace {

void rotateArray(aiVector3D* vectors, unsigned int count, const aiMatrix4x4& rotation)
{
    if (vectors == nullptr) {
        return;
    }
    for (unsigned int k = 0; k < count; ++k) {
        vectors[k] = rotation * vectors[k];
    }
}

} // namespace

const aiMatrix4x4& UpAxisConverter::zUpToYUp()
{
    // Arguments run row by row: (1, 2, 3) becomes (1, 3, -2).
    static const aiMatrix4x4 rotation(1, 0, 0, 0, //
                                      0, 0, 1, 0, //
                                      0, -1, 0, 0, //
                                      0, 0, 0, 1);
    return rotation;
}

void UpAxisConverter::apply(aiScene& scene, UpAxisHandling handling)
{
    switch (handling) {
    case UpAxisHandling::KeepZUp:
        return;
    case UpAxisHandling::RootTransformToYUp:
        scene.mRootNode->mTransformation = zUpToYUp();
        return;
    case UpAxisHandling::RotateDataToYUp:
        for (unsigned int m = 0; m < scene.mNumMeshes; ++m) {
            aiMesh& mesh = *scene.mMeshes[m];
            rotateArray(mesh.mVertices, mesh.mNumVertices, zUpToYUp());
            // A pure rotation keeps lengths and angles, so normals can take the same matrix as
            // positions.
            rotateArray(mesh.mNormals, mesh.mNumVertices, zUpToYUp());
        }
        return;
    }
}
