#include "export/ColladaExporter.h"

#include "export/FileReplacer.h"

#include <assimp/Exporter.hpp>

#include <cmath>
#include <stdexcept>

// The scene's records and arrays are made with new and new[] because the library's destructors
// release them with delete and delete[].

namespace {

// Hands the scene to the exporter as it is: no post-processing step.
constexpr unsigned int kNoPreprocessing = 0;
constexpr unsigned int kCornersPerFace = 3;
constexpr unsigned int kUvComponents = 2;

aiVector3D position(const Vertex& vertex)
{
    return {vertex.pos[0], vertex.pos[1], vertex.pos[2]};
}

// Twice the area of the triangle, along its normal (right-handed with the corners in order).
aiVector3D areaNormal(const aiVector3D& p0, const aiVector3D& p1, const aiVector3D& p2)
{
    const aiVector3D e1 = p1 - p0;
    const aiVector3D e2 = p2 - p0;
    return {e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
}

aiVector3D unitOrFallback(const aiVector3D& sum)
{
    const ai_real lengthSquared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
        const ai_real* fallback = ColladaExporter::kFallbackNormal;
        return {fallback[0], fallback[1], fallback[2]};
    }
    const ai_real scale = 1.0f / std::sqrt(lengthSquared);
    return {sum.x * scale, sum.y * scale, sum.z * scale};
}

// Smooth normals: a mesh vertex gets the sum of the area normals of every triangle that uses it,
// and each soup vertex made from it gets that sum as a unit vector. The patches' grid vertices are
// shared by their triangles, so the surface shades smoothly within each patch.
void fillNormals(aiMesh& mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    std::vector<aiVector3D> sums(vertices.size());
    const std::size_t faceCount = indices.size() / kCornersPerFace;
    for (std::size_t t = 0; t < faceCount; ++t) {
        const uint32_t* corner = &indices[kCornersPerFace * t];
        const aiVector3D normal = areaNormal(position(vertices[corner[0]]), position(vertices[corner[1]]),
                                             position(vertices[corner[2]]));
        for (unsigned int i = 0; i < kCornersPerFace; ++i) {
            sums[corner[i]] += normal;
        }
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        mesh.mNormals[k] = unitOrFallback(sums[indices[k]]);
    }
}

// An empty mesh keeps the null arrays of the constructor: the library's copy of a scene cannot
// tell an empty array from none and would release ours twice.
void fillSoup(aiMesh& mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    const std::size_t n = indices.size();
    mesh.mNumVertices = static_cast<unsigned int>(n);
    mesh.mNumUVComponents[0] = kUvComponents;
    if (n == 0) {
        return;
    }
    mesh.mVertices = new aiVector3D[n];
    mesh.mNormals = new aiVector3D[n];
    mesh.mTextureCoords[0] = new aiVector3D[n];
    for (std::size_t k = 0; k < n; ++k) {
        mesh.mVertices[k] = position(vertices[indices[k]]);
        mesh.mTextureCoords[0][k] = aiVector3D(1.0f, 0.0f, 0.0f);
    }
    fillNormals(mesh, vertices, indices);
}

// Face t joins soup vertices 3t, 3t + 1 and 3t + 2; one or two trailing vertices join none.
void fillFaces(aiMesh& mesh)
{
    const unsigned int faceCount = mesh.mNumVertices / kCornersPerFace;
    if (faceCount == 0) {
        return;
    }
    mesh.mFaces = new aiFace[faceCount];
    mesh.mNumFaces = faceCount;
    for (unsigned int t = 0; t < faceCount; ++t) {
        aiFace& face = mesh.mFaces[t];
        face.mIndices = new unsigned int[kCornersPerFace]{kCornersPerFace * t, kCornersPerFace * t + 1,
                                                          kCornersPerFace * t + 2};
        face.mNumIndices = kCornersPerFace;
    }
}

} // namespace

std::unique_ptr<aiScene> ColladaExporter::buildScene(const std::vector<Vertex>& vertices,
                                                     const std::vector<uint32_t>& indices)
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
    scene->mRootNode->mMeshes = new unsigned int[1]{0};
    scene->mRootNode->mNumMeshes = 1;
    fillSoup(mesh, vertices, indices);
    fillFaces(mesh);
    return scene;
}

void ColladaExporter::exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                 const std::string& path)
{
    const std::unique_ptr<aiScene> scene = buildScene(vertices, indices);
    // Exported to memory first: the file is then written with every error seen, and it replaces
    // the previous one only when complete.
    Assimp::Exporter exporter;
    const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), kFormatId, kNoPreprocessing);
    if (blob == nullptr) {
        throw std::runtime_error(std::string("The COLLADA exporter failed: ") + exporter.GetErrorString());
    }
    FileReplacer::replaceContents(path, static_cast<const char*>(blob->data), blob->size);
}
