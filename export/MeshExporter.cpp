#include "export/MeshExporter.h"

#include "export/FiniteMesh.h"
#include "export/SceneBuilder.h"
#include "export/SceneWriter.h"
#include "export/SmoothNormals.h"
#include "export/UpAxisConverter.h"

namespace {

constexpr unsigned int kCorners = SceneBuilder::kCornersPerFace;

void fillVertices(aiMesh& mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    const std::vector<aiVector3D> normals = SmoothNormals::compute(vertices, indices);
    for (unsigned int k = 0; k < mesh.mNumVertices; ++k) {
        const Vertex& vertex = vertices[k];
        mesh.mVertices[k] = aiVector3D(vertex.pos[0], vertex.pos[1], vertex.pos[2]);
        mesh.mNormals[k] = normals[k];
        mesh.mTextureCoords[0][k] = aiVector3D(vertex.texCoord[0], vertex.texCoord[1], 0.0f);
    }
}

// Index entries beyond the last whole triangle join no face.
void fillFaces(aiMesh& mesh, const std::vector<uint32_t>& indices)
{
    for (unsigned int t = 0; t < mesh.mNumFaces; ++t) {
        for (unsigned int corner = 0; corner < kCorners; ++corner) {
            mesh.mFaces[t].mIndices[corner] = indices[kCorners * t + corner];
        }
    }
}

} // namespace

std::unique_ptr<aiScene> MeshExporter::buildScene(const std::vector<Vertex>& vertices,
                                                  const std::vector<uint32_t>& indices, const ExportFormat& format)
{
    std::unique_ptr<aiScene> scene = SceneBuilder::oneMesh(static_cast<unsigned int>(vertices.size()),
                                                           static_cast<unsigned int>(indices.size() / kCorners));
    fillVertices(*scene->mMeshes[0], vertices, indices);
    fillFaces(*scene->mMeshes[0], indices);
    UpAxisConverter::apply(*scene, format.upAxis);
    return scene;
}

void MeshExporter::exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                              const ExportFormat& format, const std::string& path)
{
    FiniteMesh::require(vertices);
    SceneWriter::write(*buildScene(vertices, indices, format), format.exporterId, path);
}
