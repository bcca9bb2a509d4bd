/*
 * Runs the built program once, saves and exits through its menus, and then judges the run by what
 * it left behind: the boxes noted, the exit code, the validation messages and the written file.
 * The callback drives the windows while the program lives and only notes its findings in locals;
 * the expectations are checked after run() has returned.
 */
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TextFile.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The built program, driven from outside with xdotool as a person would drive it.
namespace {

constexpr const char* kSaved = "Save|Teapot Saved to File: \"Teapot.dae\"";
constexpr unsigned int kDefaultTeapotFaces = 20360;

TEST(SaveEndToEnd, FileSaveWritesTeapotDaeInTheWorkingDirectoryAndConfirms)
{
    std::string runDirectory;
    bool confirmed = false;
    bool closed = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [&](const std::string& directory) {
        // Kept for reading Teapot.dae after the run. It stays empty if this callback is never
        // called, which the assertion below catches before a path is built from it.
        runDirectory = directory;
        // The preloaded closer answers the box and notes it on standard error.
        confirmed = Desktop::useMenu("key alt+f", "key s", [&] {
            return readText(directory + "/stderr.txt").find("kw-dialog: Save|") != std::string::npos;
        });
        closed = Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(confirmed) << "File, Save showed no box";
    EXPECT_TRUE(closed) << "File, Exit did not close the window";
    EXPECT_EQ(result.dialogs, std::vector<std::string> {kSaved});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
    ASSERT_FALSE(runDirectory.empty()) << "the main window never came up";
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(runDirectory + "/Teapot.dae", aiProcess_ValidateDataStructure);
    ASSERT_NE(scene, nullptr) << importer.GetErrorString();
    // The importer owns the scene, so it has to outlive this read.
    EXPECT_EQ(scene->mMeshes[0]->mNumFaces, kDefaultTeapotFaces);
}

} // namespace
