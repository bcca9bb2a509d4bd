/*
 * Writes an indexed triangle list as COLLADA with the sharing of vertices undone. exportMesh first
 * refuses coordinates that are not finite; buildScene then gets a scene with its arrays allocated,
 * fills the vertices and the faces, and lastly has the root transform set. The fill functions take
 * their loop bounds from the mesh, so the sizes passed to SceneBuilder must match the index list.
 */
#include "export/ColladaExporter.h"

#include "export/FiniteMesh.h"
#include "export/SceneBuilder.h"
#include "export/SceneWriter.h"
#include "export/SmoothNormals.h"
#include "export/UpAxisConverter.h"

namespace {

constexpr unsigned int kCorners = SceneBuilder::kCornersPerFace;

void fillSoup(aiMesh& mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    // Computed on the shared vertices, before they are split: the copies of one vertex get the
    // same normal, and the soup still shades smoothly.
    const std::vector<aiVector3D> normals = SmoothNormals::compute(vertices, indices);
    for (unsigned int k = 0; k < mesh.mNumVertices; ++k) {
        const std::array<float, 3>& pos = vertices[indices[k]].pos;
        mesh.mVertices[k] = aiVector3D(pos[0], pos[1], pos[2]);
        mesh.mNormals[k] = normals[indices[k]];
        mesh.mTextureCoords[0][k] = aiVector3D(1.0f, 0.0f, 0.0f);
    }
}

// Face t joins soup vertices 3t, 3t + 1 and 3t + 2; one or two trailing vertices join none.
void fillFaces(aiMesh& mesh)
{
    for (unsigned int t = 0; t < mesh.mNumFaces; ++t) {
        for (unsigned int corner = 0; corner < kCorners; ++corner) {
            mesh.mFaces[t].mIndices[corner] = kCorners * t + corner;
        }
    }
}

} // namespace

std::unique_ptr<aiScene> ColladaExporter::buildScene(const std::vector<Vertex>& vertices,
                                                     const std::vector<uint32_t>& indices)
{
    const auto entries = static_cast<unsigned int>(indices.size());
    // The division rounds down: 7 index entries give 7 vertices and 2 faces.
    std::unique_ptr<aiScene> scene = SceneBuilder::oneMesh(entries, entries / kCorners);
    fillSoup(*scene->mMeshes[0], vertices, indices);
    fillFaces(*scene->mMeshes[0]);
    UpAxisConverter::apply(*scene, UpAxisHandling::RootTransformToYUp);
    return scene;
}

void ColladaExporter::exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                 const std::string& path)
{
    FiniteMesh::require(vertices);
    SceneWriter::write(*buildScene(vertices, indices), kFormatId, path);
}
