#include "export/SceneBuilder.h"

// The scene's records and arrays are made with new and new[] because the library's destructors
// release them with delete and delete[].

namespace {

// An empty array keeps the null of the constructor: the library's copy of a scene cannot tell an
// empty array from none and would release ours twice.
void allocateVertices(aiMesh& mesh, unsigned int count)
{
    mesh.mNumVertices = count;
    mesh.mNumUVComponents[0] = SceneBuilder::kUvComponents;
    if (count == 0) {
        return;
    }
    mesh.mVertices = new aiVector3D[count];
    mesh.mNormals = new aiVector3D[count];
    mesh.mTextureCoords[0] = new aiVector3D[count];
}

void allocateFaces(aiMesh& mesh, unsigned int count)
{
    mesh.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    if (count == 0) {
        return;
    }
    mesh.mFaces = new aiFace[count];
    mesh.mNumFaces = count;
    for (unsigned int t = 0; t < count; ++t) {
        mesh.mFaces[t].mIndices = new unsigned int[SceneBuilder::kCornersPerFace] {};
        mesh.mFaces[t].mNumIndices = SceneBuilder::kCornersPerFace;
    }
}

} // namespace

std::unique_ptr<aiScene> SceneBuilder::oneMesh(unsigned int vertexCount, unsigned int faceCount)
{
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode();
    scene->mMaterials = new aiMaterial* [1] {};
    scene->mNumMaterials = 1;
    scene->mMaterials[0] = new aiMaterial();
    scene->mMeshes = new aiMesh* [1] {};
    scene->mNumMeshes = 1;
    scene->mMeshes[0] = new aiMesh();
    aiMesh& mesh = *scene->mMeshes[0];
    mesh.mMaterialIndex = 0;
    scene->mRootNode->mMeshes = new unsigned int[1] {0};
    scene->mRootNode->mNumMeshes = 1;
    allocateVertices(mesh, vertexCount);
    allocateFaces(mesh, faceCount);
    return scene;
}
