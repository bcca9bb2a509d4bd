#include "export/ExportFormat.h"
#include "export/MeshExporter.h"
#include "export/TeapotExporter.h"
#include "model/TeapotMeshGenerator.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Mesh exports at a chosen density, read back with the asset library.
namespace {

namespace fs = std::filesystem;

const DesignGeneration& defaultTeapot()
{
    static const DesignGeneration teapot = generateSilently();
    return teapot;
}

// The file's bytes, with the times a COLLADA file records of its making left out: two files
// written a second apart differ there.
std::string bytesOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream stream;
    stream << file.rdbuf();
    std::string bytes = stream.str();
    for (const std::string tag : {"created>", "modified>"}) {
        const std::size_t start = bytes.find("<" + tag);
        const std::size_t end = bytes.find("</" + tag);
        if (start != std::string::npos && end != std::string::npos && start < end) {
            bytes.erase(start, end - start);
        }
    }
    return bytes;
}

// Two triangles per grid cell of 28 patches, and the bottom fan: two triangles per inner sample
// of the four bottom rows, or one per row through its corners at density 2.
unsigned int sampledTriangles(unsigned int n)
{
    return 28 * 2 * (n - 1) * (n - 1) + 4 * (n == 2 ? 1 : 2 * (n - 2));
}

// The sampled triangles a file holds: all but those of no area, which are left out (the knob's
// top, where the four patches' rows of samples collapse to a point, and the collapsed ends).
unsigned int expectedTriangles(unsigned int n)
{
    const std::map<unsigned int, unsigned int> zeroArea {{2, 8}, {9, 24}, {20, 20}, {33, 104}, {100, 224}};
    return sampledTriangles(n) - zeroArea.at(n);
}

class DensityExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kw-density-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// Each mesh format at several densities: the triangles of the N x N grids and the fan, and the
// vertices as the format keeps them: shared as the list has them (28N² and the bottom centre),
// or one per triangle corner. glTF's exporter also joins the vertices it finds identical (the
// knob's apex samples, for one), so there the list's count is a bound.
TEST_F(DensityExport, MeshFormatsReadBackWithTheDensitysCounts)
{
    enum class Kept { Shared, Joined, PerCorner };
    struct Case {
        const char* extension;
        Kept vertices;
        std::vector<unsigned int> densities;
    };
    const Case cases[] = {
        {"dae", Kept::PerCorner, {2, 9, 33}},    {"glb", Kept::Joined, {2, 9, 33, 100}},
        {"gltf", Kept::Joined, {2, 9, 33}},      {"obj", Kept::PerCorner, {2, 9, 33}},
        {"stl", Kept::PerCorner, {2, 9, 33}},    {"ply", Kept::Shared, {2, 9, 33, 100}},
    };
    for (const Case& c : cases) {
        for (const unsigned int n : c.densities) {
            SCOPED_TRACE(std::string(c.extension) + " at " + std::to_string(n));
            const fs::path path = folder / (std::string("Teapot.") + c.extension);
            const ExportFormat& format = *ExportFormat::forPath(path.string());
            TeapotExporter::exportTo(defaultTeapot().patchPoints, format, n, path.string());

            Assimp::Importer importer;
            const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
            ASSERT_NE(scene, nullptr) << importer.GetErrorString();
            ASSERT_EQ(scene->mNumMeshes, 1u);
            const aiMesh& mesh = *scene->mMeshes[0];
            EXPECT_EQ(mesh.mNumFaces, expectedTriangles(n));
            const unsigned int listed = 28 * n * n + 1;
            switch (c.vertices) {
            case Kept::Shared:
                EXPECT_EQ(mesh.mNumVertices, listed);
                break;
            case Kept::Joined:
                EXPECT_LE(mesh.mNumVertices, listed);
                EXPECT_GE(mesh.mNumVertices, 28 * (n - 1) * (n - 1)); // one corner of every grid cell at least
                break;
            case Kept::PerCorner:
                EXPECT_EQ(mesh.mNumVertices, 3 * expectedTriangles(n));
                break;
            }
        }
    }
}

// At the view's density of 20 every mesh file is the one the generation's own lists give.
TEST_F(DensityExport, DensityTwentyWritesTheViewsMesh)
{
    const DesignGeneration& teapot = defaultTeapot();
    for (const ExportFormat* format = ExportFormat::begin(); format != ExportFormat::end(); ++format) {
        if (format->content != ExportContent::Mesh) {
            continue;
        }
        SCOPED_TRACE(format->extension);
        const fs::path sampled = folder / (std::string("sampled.") + format->extension);
        const fs::path listed = folder / (std::string("listed.") + format->extension);
        TeapotExporter::exportTo(teapot.patchPoints, *format, 20, sampled.string());
        MeshExporter::exportMesh(teapot.vertexLists[kSurfaceList], teapot.indexLists[kSurfaceList], *format,
                                 listed.string());
        EXPECT_EQ(bytesOf(sampled), bytesOf(listed));
    }
}

} // namespace
