#include "app/ExportCommands.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "export/ExportFormat.h"
#include "export/TeapotExporter.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"
#include "render/VulkanBuffers.h"
#include "tests/support/DialogCloser.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// File, Save in the real main window, started in-process, run in a working directory of its own.
namespace {

namespace fs = std::filesystem;

constexpr const char* kSaved = "Save|Teapot Saved to File: \"Teapot.dae\"";
constexpr const char* kPrevious = "the previous Teapot.dae";
constexpr int kRebuildPatience = 10000;
constexpr float kReadBackTolerance = 1e-6f;
// Far above anything else the process writes meanwhile, far below the teapot's file.
constexpr rlim_t kSmallFileLimit = 64 * 1024;

class FileSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The run-time files are read by relative path, so the new working directory links to them.
        folder = makeTemporaryDirectory();
        for (const char* runFolder : {"Shaders", "Textures"}) {
            fs::create_directory_symlink(fs::path(KW_RUN_DIR) / runFolder, folder / runFolder);
        }
        previousDirectory = fs::current_path();
        fs::current_path(folder);
        ASSERT_TRUE(shell.start());
        DialogCloser::start([this](const std::string& title, const std::string& text) {
            boxes.push_back(title + "|" + text);
        });
    }

    void TearDown() override
    {
        fs::current_path(previousDirectory);
        fs::remove_all(folder);
    }

    void chooseFileSave()
    {
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        shell.frame().ProcessWindowEvent(save);
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ShellHarness shell;
    fs::path folder;
    fs::path previousDirectory;
    std::vector<std::string> boxes;
};

// Whether the file's triangle corners are those of a generation of the record made here, apart
// from the program, corner by corner.
::testing::AssertionResult holdsSurface(const aiMesh& mesh, const DesignGeneration& generation)
{
    const std::vector<uint32_t>& indices = generation.surfaceIndices();
    if (mesh.mNumVertices != indices.size() || mesh.mNumFaces != indices.size() / 3) {
        return ::testing::AssertionFailure() << mesh.mNumVertices << " corners in " << mesh.mNumFaces
                                             << " faces; the generation has " << indices.size() << " corners";
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        for (int axis = 0; axis < 3; ++axis) {
            const float expected = generation.surfaceVertices()[indices[k]].pos[axis];
            if (std::abs(mesh.mVertices[k][axis] - expected) > kReadBackTolerance) {
                return ::testing::AssertionFailure() << "corner " << k << " axis " << axis << ": "
                                                     << mesh.mVertices[k][axis] << " instead of " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The file holds the surface of the record at the moment of the save, after a change of shape.
TEST_F(FileSave, WritesTheCurrentSurfaceToTeapotDaeAndConfirms)
{
    const DesignGeneration defaultShape = generateSilently();
    TeapotProperties::instance()->heightScale.store(1.3f);
    shell.canvas().markShapeChanged();
    ASSERT_TRUE(shell.runUntil([&] { return !shell.canvas().shapeChanged.load(); }, kRebuildPatience));

    chooseFileSave();

    EXPECT_EQ(boxes, std::vector<std::string> {kSaved});
    EXPECT_EQ(entries(), (std::vector<std::string> {"Shaders", "Teapot.dae", "Textures"}));
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile("Teapot.dae", aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    const aiMesh& mesh = *scene->mMeshes[0];
    EXPECT_TRUE(holdsSurface(mesh, generateSilently()));
    EXPECT_FALSE(holdsSurface(mesh, defaultShape)) << "the file holds the shape from before the change";
}

// A save that fails half-way, as on a full disk, says so and why, and keeps the previous file;
// the next save that can write succeeds.
TEST_F(FileSave, FailureIsReportedWithItsReasonInsteadOfTheConfirmation)
{
    std::ofstream("Teapot.dae") << kPrevious;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const rlimit small {kSmallFileLimit, unlimited.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    chooseFileSave();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);

    EXPECT_EQ(boxes, std::vector<std::string> {"Save|Teapot Not Saved to File: \"Teapot.dae\"\n"
                                               "Cannot write the file: File too large"});
    EXPECT_EQ(readText("Teapot.dae"), kPrevious);
    EXPECT_EQ(entries(), (std::vector<std::string> {"Shaders", "Teapot.dae", "Textures"}));

    boxes.clear();
    chooseFileSave();
    EXPECT_EQ(boxes, std::vector<std::string> {kSaved});
    EXPECT_NE(readText("Teapot.dae"), kPrevious);
}

// Save writes the design as it is now, also when no frame has shown it yet (as while the view has
// no area): the file is made from the record, not from what was drawn last.
TEST_F(FileSave, WritesTheDesignAsItIsWhateverTheViewLastDrew)
{
    shell.canvas().loopHeld = true;
    const std::vector<Vertex> drawn = shell.app().renderer->buffers->vertexLists[kSurfaceList];
    TeapotProperties::instance()->heightScale.store(1.3f);
    chooseFileSave();

    const DesignGeneration now = generateSilently();
    ASSERT_NE(now.surfaceVertices().front().pos, drawn.front().pos) << "the edit did not change the surface";
    EXPECT_EQ(boxes, std::vector<std::string> {kSaved});
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile("Teapot.dae", aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    const aiMesh& mesh = *scene->mMeshes[0];
    EXPECT_TRUE(holdsSurface(mesh, now));
}

// A design whose surface is not finite (a height no slider offers, from outside the editor) is
// written by none of the exports, each saying why; no file appears and no confirmation.
TEST_F(FileSave, ASurfaceThatIsNotFiniteIsWrittenByNoExport)
{
    TeapotProperties::instance()->heightScale.store(2e38f);
    shell.canvas().markShapeChanged();

    chooseFileSave();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Save|Teapot Not Saved to File: \"Teapot.dae\"\nThe teapot's surface is broken: vertex ", 0),
              0u)
        << boxes[0];
    EXPECT_THROW(TeapotExporter::exportDesign(*TeapotProperties::instance(), *ExportFormat::forPath("teapot.obj"),
                                             kGridSize, "teapot.obj"),
                 std::runtime_error);
    EXPECT_THROW(shell.frame().exportCommands->exportImageTo("teapot.png"), std::runtime_error);
    EXPECT_EQ(entries(), (std::vector<std::string> {"Shaders", "Textures"}));
}

} // namespace
