#include "export/ColladaExporter.h"
#include "export/ExportFormat.h"
#include "export/MeshExporter.h"
#include "export/TeapotExporter.h"
#include "model/TeapotMeshGenerator.h"
#include "model/Tessellation.h"
#include "tests/support/TextFile.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Files written by the export: read back with the library's importer, and writes that fail.
namespace {

namespace fs = std::filesystem;

constexpr unsigned int kDefaultTeapotFaces = 20360;
// Export As leaves out the triangles of no area.
constexpr unsigned int kExportedTeapotFaces = kDefaultTeapotFaces - 20;
// The importer's own number parser may land one unit in the last place away from the written value.
constexpr float kReadBackTolerance = 1e-6f;
constexpr const char* kPrevious = "the previous Teapot.dae";
// Far below the size of the default teapot's file, so the write stops half-way.
constexpr rlim_t kSmallFileLimit = 4096;
constexpr uid_t kNobody = 65534;
constexpr float kDefaultHeight = 3.0f;
// Positions pass through text in some formats: a few units in the last place of the largest.
constexpr float kExtentTolerance = 1e-5f;
// The lid's top faces the sky: its normals' sum is close to the up axis.
constexpr float kUpward = 0.9f;

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> entriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ColladaFile : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        generateTeapotMesh(vertexLists, indexLists, patchPoints);
    }

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kw-export-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }

    void TearDown() override
    {
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    static const std::vector<Vertex>& surfaceVertices() { return vertexLists[kSurfaceList]; }
    static const std::vector<uint32_t>& surfaceIndices() { return indexLists[kSurfaceList]; }

    void exportSurface(const fs::path& path) const
    {
        ColladaExporter::exportMesh(surfaceVertices(), surfaceIndices(), path.string());
    }

    static VertexLists vertexLists;
    static IndexLists indexLists;
    static std::vector<Vertex> patchPoints;
    fs::path folder;
};

VertexLists ColladaFile::vertexLists;
IndexLists ColladaFile::indexLists;
std::vector<Vertex> ColladaFile::patchPoints;

TEST_F(ColladaFile, DefaultTeapotReadsBackAsItsSurfaceSoup)
{
    const fs::path path = folder / "Teapot.dae";
    exportSurface(path);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string> {"Teapot.dae"});

    std::string text = readText(path);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ASSERT_EQ(scene->mNumMeshes, 1u);
    const aiMesh& mesh = *scene->mMeshes[0];
    const std::vector<uint32_t>& indices = surfaceIndices();
    ASSERT_EQ(mesh.mNumFaces, kDefaultTeapotFaces);
    ASSERT_EQ(mesh.mNumVertices, indices.size());
    ASSERT_NE(mesh.mNormals, nullptr);
    ASSERT_NE(mesh.mTextureCoords[0], nullptr);
    for (unsigned int t = 0; t < mesh.mNumFaces; ++t) {
        ASSERT_EQ(mesh.mFaces[t].mNumIndices, 3u);
        for (unsigned int corner = 0; corner < 3; ++corner) {
            const unsigned int k = 3 * t + corner;
            ASSERT_EQ(mesh.mFaces[t].mIndices[corner], k);
            const std::array<float, 3>& expected = surfaceVertices()[indices[k]].pos;
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_NEAR(mesh.mVertices[k][axis], expected[axis], kReadBackTolerance) << k;
            }
            ASSERT_NEAR(mesh.mNormals[k].Length(), 1.0f, 1e-5f) << k;
            ASSERT_EQ(mesh.mTextureCoords[0][k].x, 1.0f) << k;
            ASSERT_EQ(mesh.mTextureCoords[0][k].y, 0.0f) << k;
        }
    }
}

TEST_F(ColladaFile, EmptyIndexListGivesAValidFile)
{
    const fs::path path = folder / "Teapot.dae";
    ColladaExporter::exportMesh(surfaceVertices(), {}, path.string());

    Assimp::Importer importer;
    EXPECT_NE(importer.ReadFile(path.string(), aiProcess_ValidateDataStructure), nullptr) << importer.GetErrorString();
}

using Box = std::array<std::array<float, 3>, 2>; // lowest and highest corner

Box emptyBox()
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    return {{{kHuge, kHuge, kHuge}, {-kHuge, -kHuge, -kHuge}}};
}

void include(Box& box, const aiVector3D& point)
{
    for (int axis = 0; axis < 3; ++axis) {
        box[0][axis] = std::min(box[0][axis], point[axis]);
        box[1][axis] = std::max(box[1][axis], point[axis]);
    }
}

std::array<float, 3> extent(const Box& box)
{
    return {box[1][0] - box[0][0], box[1][1] - box[0][1], box[1][2] - box[0][2]};
}

// What a viewer shows: every mesh under every node, placed by the node transforms above it.
struct ReadBack {
    unsigned int triangles = 0;
    unsigned int nonFinite = 0; // positions, normals and texture coordinates that are NaN or infinite
    Box box = emptyBox();
    std::vector<std::pair<aiVector3D, aiVector3D>> normals; // at each vertex that has one, placed

    void addNode(const aiScene& scene, const aiNode& node, const aiMatrix4x4& above)
    {
        const aiMatrix4x4 transform = above * node.mTransformation;
        for (unsigned int m = 0; m < node.mNumMeshes; ++m) {
            addMesh(*scene.mMeshes[node.mMeshes[m]], transform);
        }
        for (unsigned int c = 0; c < node.mNumChildren; ++c) {
            addNode(scene, *node.mChildren[c], transform);
        }
    }

    void addMesh(const aiMesh& mesh, const aiMatrix4x4& transform)
    {
        for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
            triangles += mesh.mFaces[f].mNumIndices == 3 ? 1 : 0;
        }
        for (unsigned int k = 0; k < mesh.mNumVertices; ++k) {
            countNonFinite(mesh.mVertices[k]);
            include(box, transform * mesh.mVertices[k]);
            if (mesh.mNormals != nullptr) {
                countNonFinite(mesh.mNormals[k]);
                normals.emplace_back(transform * mesh.mVertices[k], aiMatrix3x3(transform) * mesh.mNormals[k]);
            }
            if (mesh.mTextureCoords[0] != nullptr) {
                countNonFinite(mesh.mTextureCoords[0][k]);
            }
        }
    }

    // The direction of the normals summed over the highest tenth of the teapot along the up axis.
    aiVector3D topNormal(int upAxis) const
    {
        const float top = box[1][upAxis] - 0.1f * extent(box)[upAxis];
        aiVector3D sum;
        for (const auto& [position, normal] : normals) {
            if (position[upAxis] >= top) {
                sum += normal;
            }
        }
        return sum.NormalizeSafe();
    }

    void countNonFinite(const aiVector3D& v)
    {
        nonFinite += std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? 0 : 1;
    }
};

struct FormatCase {
    const char* extension;
    int upAxis; // 1 for y-up, 2 for z-up
    std::vector<std::string> files;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.extension;
}

class FormatFile : public ColladaFile, public ::testing::WithParamInterface<FormatCase> {};

// Each format, read back as a viewer would: every triangle of the surface but the 20 of no area
// at the knob's top, which strict readers count as faults, nothing that is not a number, the teapot's height along the format's up
// axis with the other two sizes where they belong, and normals that turn with the data.
TEST_P(FormatFile, DefaultTeapotReadsBackUprightInTheFormatsConvention)
{
    const FormatCase& c = GetParam();
    const ExportFormat* format = ExportFormat::forPath(std::string("Teapot.") + c.extension);
    ASSERT_NE(format, nullptr);
    const fs::path path = folder / (std::string("Teapot.") + c.extension);

    MeshExporter::exportMesh(surfaceVertices(), surfaceIndices(), *format, path.string());

    EXPECT_EQ(entriesOf(folder), c.files);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ReadBack readBack;
    readBack.addNode(*scene, *scene->mRootNode, aiMatrix4x4());
    EXPECT_EQ(readBack.triangles, kExportedTeapotFaces);
    EXPECT_EQ(readBack.nonFinite, 0u);

    Box model = emptyBox();
    for (const Vertex& vertex : surfaceVertices()) {
        include(model, aiVector3D(vertex.pos[0], vertex.pos[1], vertex.pos[2]));
    }
    const std::array<float, 3> modelSize = extent(model);
    ASSERT_NEAR(modelSize[2], kDefaultHeight, kExtentTolerance);
    const std::array<float, 3> size = extent(readBack.box);
    const int depthAxis = 3 - c.upAxis; // z when y is up, y when z is up
    EXPECT_NEAR(size[0], modelSize[0], kExtentTolerance);
    EXPECT_NEAR(size[c.upAxis], kDefaultHeight, kExtentTolerance);
    EXPECT_NEAR(size[depthAxis], modelSize[1], kExtentTolerance);
    // A y-up file keeps the model's handedness: its front (-y) faces the viewer (+z).
    EXPECT_NEAR(readBack.box[1][depthAxis], c.upAxis == 1 ? -model[0][1] : model[1][1], kExtentTolerance);
    ASSERT_FALSE(readBack.normals.empty());
    const aiVector3D top = readBack.topNormal(c.upAxis);
    EXPECT_GT(top[c.upAxis], kUpward) << top.x << " " << top.y << " " << top.z;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatFile,
    ::testing::Values(FormatCase {"dae", 1, {"Teapot.dae"}}, FormatCase {"glb", 1, {"Teapot.glb"}},
                      FormatCase {"gltf", 1, {"Teapot.gltf"}}, FormatCase {"obj", 1, {"Teapot.obj"}},
                      FormatCase {"stl", 2, {"Teapot.stl"}}, FormatCase {"ply", 2, {"Teapot.ply"}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.extension); });

// The Save path's file stands up in a viewer as the Export As file does.
TEST_F(ColladaFile, SavedFileIsUpright)
{
    const fs::path path = folder / "Teapot.dae";
    exportSurface(path);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    ReadBack readBack;
    readBack.addNode(*scene, *scene->mRootNode, aiMatrix4x4());
    EXPECT_NEAR(extent(readBack.box)[1], kDefaultHeight, kExtentTolerance);
}

// The new file replaces the old one whole, and is made like any new file of the user's.
TEST_F(ColladaFile, ReplacesThePreviousFile)
{
    const fs::path path = folder / "Teapot.dae";
    writeText(path, kPrevious);
    const mode_t mask = umask(0);
    umask(mask);

    exportSurface(path);

    EXPECT_EQ(entriesOf(folder), std::vector<std::string> {"Teapot.dae"});
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path.string(), aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    EXPECT_EQ(scene->mMeshes[0]->mNumFaces, kDefaultTeapotFaces);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

// A failing write, set up in the folder and in the child process that exports.
struct FailureCase {
    const char* name;
    const char* target; // relative to the folder; its extension names the format, except on Save
    std::function<void(const fs::path& folder)> prepareFolder;
    std::function<void()> prepareProcess;
    const char* reason; // the start of the exception's text
    bool save = true;   // through the Save path rather than Export As
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedWrite : public ColladaFile, public ::testing::WithParamInterface<FailureCase> {
protected:
    void exportTo(const fs::path& path, bool save) const
    {
        const ExportFormat* format = ExportFormat::forPath(path.string());
        if (save || format == nullptr) {
            exportSurface(path);
        } else {
            TeapotExporter::exportTo(patchPoints, *format, kGridSize, path.string());
        }
    }

    // Exports in a child process, so that limits and a lesser user stay there; returns the text of
    // the exception, or "" when the export ended normally.
    std::string failureOfExport(const fs::path& path, const std::function<void()>& prepareProcess, bool save) const
    {
        int channel[2];
        if (pipe(channel) != 0) {
            return "no pipe";
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            std::string text;
            try {
                prepareProcess();
                exportTo(path, save);
            } catch (const std::runtime_error& failure) {
                text = failure.what();
            }
            const ssize_t written = write(channel[1], text.data(), text.size());
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        close(channel[1]);
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the exporting process failed";
        return text;
    }
};

// Whatever stops the write, the export says why, leaves the previous file as it was and leaves no
// temporary file behind.
TEST_P(FailedWrite, IsReportedAndKeepsThePreviousFile)
{
    const FailureCase& c = GetParam();
    c.prepareFolder(folder);
    const std::vector<std::string> entriesBefore = entriesOf(folder);
    const fs::path existing = folder / "Teapot.dae";
    const bool hadFile = fs::is_regular_file(existing);

    const std::string failure = failureOfExport(folder / c.target, c.prepareProcess, c.save);

    EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << failure;
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(entriesOf(folder), entriesBefore);
    if (hadFile) {
        EXPECT_EQ(readText(existing), kPrevious);
    }
}

void withPreviousFile(const fs::path& folder)
{
    writeText(folder / "Teapot.dae", kPrevious);
}

void readOnly(const fs::path& folder)
{
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

void asIs(const fs::path&)
{
}

void asAnyUser()
{
}

// Root may write anywhere; the folder's permissions stop only a lesser user.
void asLesserUser()
{
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        throw std::runtime_error("cannot become a lesser user");
    }
}

// As a full disk would: the file cannot grow past a few blocks.
void withSmallFileLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit {kSmallFileLimit, kSmallFileLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("cannot limit the file size");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Setups, FailedWrite,
    ::testing::Values(
        FailureCase {"ReadOnlyFolder", "Teapot.dae",
                     [](const fs::path& folder) {
                         withPreviousFile(folder);
                         readOnly(folder);
                     },
                     asLesserUser, "Cannot create a file in the folder"},
        FailureCase {"MissingFolder", "Missing/Teapot.dae", asIs, asAnyUser, "Cannot create a file in the folder"},
        FailureCase {"FolderIsAFile", "Plain/Teapot.dae", [](const fs::path& folder) { writeText(folder / "Plain", ""); },
                     asAnyUser, "Cannot create a file in the folder"},
        FailureCase {"DiskFullHalfWay", "Teapot.dae", withPreviousFile, withSmallFileLimit,
                     "Cannot write the file: File too large"},
        FailureCase {"TargetIsAFolder", "Teapot.dae",
                     [](const fs::path& folder) {
                         fs::create_directory(folder / "Teapot.dae");
                         writeText(folder / "Teapot.dae" / "inside", kPrevious);
                     },
                     asAnyUser, "Cannot replace"},
        // Export As, also of a format that writes a second file: neither is left behind.
        FailureCase {"ExportToReadOnlyFolder", "Teapot.gltf", readOnly, asLesserUser,
                     "Cannot create a file in the folder", false},
        FailureCase {"ExportToMissingFolder", "Missing/Teapot.glb", asIs, asAnyUser,
                     "Cannot create a file in the folder", false},
        FailureCase {"ExportDiskFullHalfWay", "Teapot.gltf", asIs, withSmallFileLimit,
                     "Cannot write the file: File too large", false},
        FailureCase {"ExportTargetIsAFolder", "Teapot.gltf",
                     [](const fs::path& folder) { fs::create_directory(folder / "Teapot.gltf"); }, asAnyUser,
                     "Cannot replace", false},
        FailureCase {"ExportPlyDiskFullHalfWay", "Teapot.ply", asIs, withSmallFileLimit,
                     "Cannot write the file: File too large", false},
        // The exact surfaces go through the same safe write.
        FailureCase {"ExportStepDiskFullHalfWay", "Teapot.step", asIs, withSmallFileLimit,
                     "Cannot write the file: File too large", false},
        FailureCase {"ExportIgesToReadOnlyFolder", "Teapot.igs", readOnly, asLesserUser,
                     "Cannot create a file in the folder", false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
