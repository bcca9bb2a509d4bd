/*
 * Turns an indexed triangle list into a scene of one mesh for the asset library's exporters. The
 * triangles are filtered first, then laid out either with shared vertices and smooth normals or
 * with three corners each and the facet's normal, and the up axis is dealt with last. exportMesh
 * writes the scene to the path, while contentsOf gives the text or bytes back to the caller. Both
 * refuse coordinates that are not finite before building; buildScene called by itself does not
 * check.
 */
#include "export/MeshExporter.h"

#include "export/FiniteMesh.h"
#include "export/SceneBuilder.h"
#include "export/SceneWriter.h"
#include "export/SmoothNormals.h"
#include "export/UpAxisConverter.h"
#include "export/ZeroAreaTriangles.h"

namespace {

constexpr unsigned int kCorners = SceneBuilder::kCornersPerFace;

void fillVertices(aiMesh& mesh, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    const std::vector<aiVector3D> normals = SmoothNormals::compute(vertices, indices);
    // Every vertex is copied, even one that no remaining triangle uses, so the indices can go into
    // the faces unchanged.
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

aiVector3D positionOf(const Vertex& vertex)
{
    return aiVector3D(vertex.pos[0], vertex.pos[1], vertex.pos[2]);
}

// Each triangle with corners of its own that carry its own normal: the exporter gives a facet the
// mean of its corners' normals, which is then the facet's.
std::unique_ptr<aiScene> facetScene(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    // Rounds down, so 8 index entries give 2 faces and 6 vertices.
    const auto faceCount = static_cast<unsigned int>(indices.size() / kCorners);
    std::unique_ptr<aiScene> scene = SceneBuilder::oneMesh(kCorners * faceCount, faceCount);
    aiMesh& mesh = *scene->mMeshes[0];
    for (unsigned int t = 0; t < faceCount; ++t) {
        const aiVector3D a = positionOf(vertices[indices[kCorners * t]]);
        // The ^ is the asset library's cross product, and the corner order decides which way the
        // normal points: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1). NormalizeSafe leaves a
        // zero vector as it is instead of dividing by its length.
        const aiVector3D normal = ((positionOf(vertices[indices[kCorners * t + 1]]) - a) ^
                                   (positionOf(vertices[indices[kCorners * t + 2]]) - a))
                                      .NormalizeSafe();
        for (unsigned int corner = 0; corner < kCorners; ++corner) {
            const Vertex& vertex = vertices[indices[kCorners * t + corner]];
            mesh.mVertices[kCorners * t + corner] = positionOf(vertex);
            mesh.mNormals[kCorners * t + corner] = normal;
            mesh.mTextureCoords[0][kCorners * t + corner] = aiVector3D(vertex.texCoord[0], vertex.texCoord[1], 0.0f);
            // No corner is shared, so each index is simply the corner's own position in the
            // arrays.
            mesh.mFaces[t].mIndices[corner] = kCorners * t + corner;
        }
    }
    return scene;
}

std::unique_ptr<aiScene> smoothScene(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices)
{
    std::unique_ptr<aiScene> scene = SceneBuilder::oneMesh(static_cast<unsigned int>(vertices.size()),
                                                           static_cast<unsigned int>(indices.size() / kCorners));
    fillVertices(*scene->mMeshes[0], vertices, indices);
    fillFaces(*scene->mMeshes[0], indices);
    return scene;
}

} // namespace

std::unique_ptr<aiScene> MeshExporter::buildScene(const std::vector<Vertex>& vertices,
                                                  const std::vector<uint32_t>& indices, const ExportFormat& format)
{
    // Filtered before either layout is built, so that faces and normals both come from the
    // remaining triangles. The vertex list stays whole, and the indices still refer to it.
    const std::vector<uint32_t> triangles = ZeroAreaTriangles::removed(vertices, indices);
    std::unique_ptr<aiScene> scene = format.normals == MeshNormals::Facet ? facetScene(vertices, triangles)
                                                                         : smoothScene(vertices, triangles);
    // Has to follow the filling, since the rotation to y up works on the stored positions and
    // normals: (1, 2, 3) becomes (1, 3, -2).
    UpAxisConverter::apply(*scene, format.upAxis);
    return scene;
}

std::string MeshExporter::contentsOf(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                     const ExportFormat& format, const std::string& path)
{
    // Comes before buildScene so that an infinite or NaN coordinate never reaches the triangle
    // filter or the normals.
    FiniteMesh::require(vertices);
    return SceneWriter::contentsOf(*buildScene(vertices, indices, format), format.exporterId, path);
}

void MeshExporter::exportMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                              const ExportFormat& format, const std::string& path)
{
    FiniteMesh::require(vertices);
    // The format should be one with an exporter id; the table has null there for STEP, IGES and
    // 3MF.
    SceneWriter::write(*buildScene(vertices, indices, format), format.exporterId, path);
}
