#include "export/ColladaExporter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

// The scene built from a triangle list, before the library sees it.
namespace {

Vertex at(float x, float y, float z)
{
    return Vertex {{x, y, z}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}};
}

struct SoupCase {
    const char* name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

void PrintTo(const SoupCase& c, std::ostream* os)
{
    *os << c.name;
}

class Soup : public ::testing::TestWithParam<SoupCase> {};

// Vertex k is the vertex of index entry k; face t is (3t, 3t + 1, 3t + 2); entries beyond the last
// whole triangle are vertices of no face; every texture coordinate is (1, 0); the root node stands
// the model up.
TEST_P(Soup, EveryIndexEntryBecomesAVertexOfItsOwn)
{
    const SoupCase& c = GetParam();
    const std::unique_ptr<aiScene> scene = ColladaExporter::buildScene(c.vertices, c.indices);

    ASSERT_EQ(scene->mNumMaterials, 1u);
    EXPECT_EQ(scene->mMaterials[0]->mNumProperties, 0u);
    const aiNode& root = *scene->mRootNode;
    ASSERT_EQ(root.mNumMeshes, 1u);
    EXPECT_EQ(root.mMeshes[0], 0u);
    EXPECT_EQ(root.mNumChildren, 0u);
    EXPECT_EQ(root.mParent, nullptr);
    // The data stays z-up; the root stands it up in COLLADA's y-up world.
    EXPECT_EQ(root.mTransformation, aiMatrix4x4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1));
    ASSERT_EQ(scene->mNumMeshes, 1u);

    const aiMesh& mesh = *scene->mMeshes[0];
    const std::size_t n = c.indices.size();
    EXPECT_EQ(mesh.mMaterialIndex, 0u);
    ASSERT_EQ(mesh.mNumVertices, n);
    EXPECT_EQ(mesh.mNumUVComponents[0], 2u);
    EXPECT_EQ(mesh.mTextureCoords[1], nullptr);
    for (std::size_t k = 0; k < n; ++k) {
        const Vertex& named = c.vertices[c.indices[k]];
        EXPECT_EQ(mesh.mVertices[k], aiVector3D(named.pos[0], named.pos[1], named.pos[2])) << k;
        EXPECT_EQ(mesh.mTextureCoords[0][k], aiVector3D(1.0f, 0.0f, 0.0f)) << k;
        EXPECT_NEAR(mesh.mNormals[k].Length(), 1.0f, 1e-6f) << k;
    }
    ASSERT_EQ(mesh.mNumFaces, n / 3);
    for (unsigned int t = 0; t < mesh.mNumFaces; ++t) {
        const aiFace& face = mesh.mFaces[t];
        ASSERT_EQ(face.mNumIndices, 3u);
        EXPECT_EQ(face.mIndices[0], 3 * t);
        EXPECT_EQ(face.mIndices[1], 3 * t + 1);
        EXPECT_EQ(face.mIndices[2], 3 * t + 2);
    }
}

const std::vector<Vertex> kSquare = {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)};

INSTANTIATE_TEST_SUITE_P(
    TriangleLists, Soup,
    ::testing::Values(SoupCase {"Empty", kSquare, {}}, SoupCase {"TwoEntries", kSquare, {3, 1}},
                      SoupCase {"OneTriangle", kSquare, {0, 1, 2}},
                      SoupCase {"SharedCornersOutOfOrder", kSquare, {2, 0, 1, 3, 0, 2}},
                      SoupCase {"OneTriangleAndATrailingEntry", kSquare, {1, 2, 3, 0}},
                      SoupCase {"TwoTrianglesAndTwoTrailingEntries", kSquare, {0, 1, 2, 0, 2, 3, 3, 3}}),
    [](const ::testing::TestParamInfo<SoupCase>& info) { return std::string(info.param.name); });

// An empty list leaves the arrays null: the library's copy of the scene would release empty ones twice.
TEST(SoupScene, EmptyListHasNoArrays)
{
    const std::unique_ptr<aiScene> scene = ColladaExporter::buildScene(kSquare, {});
    const aiMesh& mesh = *scene->mMeshes[0];
    EXPECT_EQ(mesh.mVertices, nullptr);
    EXPECT_EQ(mesh.mNormals, nullptr);
    EXPECT_EQ(mesh.mTextureCoords[0], nullptr);
    EXPECT_EQ(mesh.mFaces, nullptr);
}

struct NormalCase {
    const char* name;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<aiVector3D> normals; // one per index entry
};

void PrintTo(const NormalCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoupNormals : public ::testing::TestWithParam<NormalCase> {};

TEST_P(SoupNormals, AreUnitVectorsOfTheSurfaceAroundEachVertex)
{
    const NormalCase& c = GetParam();
    const std::unique_ptr<aiScene> scene = ColladaExporter::buildScene(c.vertices, c.indices);
    const aiMesh& mesh = *scene->mMeshes[0];
    ASSERT_EQ(mesh.mNumVertices, c.normals.size());
    for (std::size_t k = 0; k < c.normals.size(); ++k) {
        const aiVector3D& normal = mesh.mNormals[k];
        EXPECT_NEAR(normal.x, c.normals[k].x, 1e-6f) << k;
        EXPECT_NEAR(normal.y, c.normals[k].y, 1e-6f) << k;
        EXPECT_NEAR(normal.z, c.normals[k].z, 1e-6f) << k;
    }
}

const float kHalfRoot2 = std::sqrt(0.5f);
const aiVector3D kUp(0, 0, 1);
const aiVector3D kDown(0, 0, -1);
const aiVector3D kSouth(0, -1, 0);
const aiVector3D kUpSouth(0, -kHalfRoot2, kHalfRoot2);

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SoupNormals,
    ::testing::Values(
        NormalCase {"CounterClockwiseTriangleFacesUp", {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)}, {0, 1, 2},
                    {kUp, kUp, kUp}},
        NormalCase {"ClockwiseTriangleFacesDown", {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)}, {0, 2, 1},
                    {kDown, kDown, kDown}},
        // A corner shared by two faces gets their area-weighted sum; the others their own face's.
        NormalCase {"FoldedEdgeIsShaded",
                    {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(0, 0, 1)},
                    {0, 1, 2, 0, 1, 3},
                    {kUpSouth, kUpSouth, kUp, kUpSouth, kUpSouth, kSouth}},
        // As on the lid's top row, whose points lie on the axis: the collapsed face's corners take
        // the normal of the faces around them.
        NormalCase {"CollapsedFaceTakesItsNeighbours",
                    {at(0, 0, 1), at(0, 0, 1), at(1, 0, 0), at(0, 1, 0)},
                    {0, 1, 2, 1, 2, 3, 0, 2, 3},
                    std::vector<aiVector3D>(9, aiVector3D(1, 1, 1) / std::sqrt(3.0f))},
        // No surface around the corners at all: the model's up axis, never NaN.
        NormalCase {"LoneCollapsedFaceFacesUp", {at(0, 0, 0), at(1, 1, 1), at(2, 2, 2)}, {0, 1, 2}, {kUp, kUp, kUp}},
        NormalCase {"PointFacesUp", {at(3, 4, 5)}, {0, 0, 0}, {kUp, kUp, kUp}},
        NormalCase {"TrailingEntryOfNoFaceFacesUp", {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(5, 5, 5)},
                    {0, 1, 2, 3}, {kUp, kUp, kUp, kUp}}),
    [](const ::testing::TestParamInfo<NormalCase>& info) { return std::string(info.param.name); });

} // namespace
