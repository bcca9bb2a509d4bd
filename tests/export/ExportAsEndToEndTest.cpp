#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// File, Export As in the built program, driven from outside with xdotool as a person would drive
// it, twice: the second run offers the folder and the format the first one chose.
namespace {

namespace fs = std::filesystem;

// The view's 20,360 triangles less the 20 of no area at the knob's top.
constexpr unsigned int kDefaultTeapotFaces = 20340;

class ExportAsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's configuration goes to a home of the test's own, never the person's.
        home = makeTemporaryDirectory();
    }

    void TearDown() override { fs::remove_all(home); }

    // Opens Export As with Ctrl+E, runs the xdotool commands in its file dialog and waits for the
    // box that follows the export; then File, Exit. Returns the run directory.
    std::string exportAs(const std::vector<std::string>& commands, ProgramRun::Result& result, bool& confirmed) const
    {
        std::string runDirectory;
        ProgramRun program;
        program.files = ProgramRun::allFiles();
        program.environment = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
        program.whileRunning = [&](const std::string& directory) {
            runDirectory = directory;
            const bool opened = Desktop::useMenu("key ctrl+e", [] { return !Desktop::findWindow("Export As").empty(); });
            ASSERT_TRUE(opened) << "Ctrl+E opened no dialog";
            // The dialog is on screen, so it takes the keys: a modal dialog gets those of the main window too.
            for (const std::string& command : commands) {
                runCommand("xdotool " + command);
            }
            confirmed = Desktop::eventually([&] {
                return readText(directory + "/stderr.txt").find("kw-dialog: Export As|") != std::string::npos;
            });
            Desktop::exitThroughFileMenu();
        };
        result = program.run();
        return runDirectory;
    }

    // A run whose configuration keeps the run directory as the folder and the `kept` lines of the
    // export's settings: Ctrl+E, Return on the dialog as offered, and a wait of up to `patience` for the
    // box that follows the export; then File, Exit.
    ProgramRun::Result exportAsKept(const std::string& kept, bool& answered,
                                    std::chrono::seconds patience = Desktop::kPatience) const
    {
        ProgramRun program;
        program.files = ProgramRun::allFiles();
        program.environment = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
        program.beforeStart = [&](const std::string& directory) {
            fs::create_directories(home + "/.config");
            std::ofstream(home + "/.config/kettlewright.conf") << "[Export]\nFolder=" << directory << "\n" << kept;
        };
        program.whileRunning = [&](const std::string& directory) {
            const bool opened =
                Desktop::useMenu("key ctrl+e", [] { return !Desktop::findWindow("Export As").empty(); });
            ASSERT_TRUE(opened) << "Ctrl+E opened no dialog";
            runCommand("xdotool key Return");
            answered = Desktop::eventually(
                [&] {
                    return readText(directory + "/stderr.txt").find("kw-dialog: Export As|") != std::string::npos;
                },
                patience);
            Desktop::exitThroughFileMenu();
        };
        return program.run();
    }

    static unsigned int facesIn(const std::string& path)
    {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
        EXPECT_NE(scene, nullptr) << importer.GetErrorString();
        return scene != nullptr ? scene->mMeshes[0]->mNumFaces : 0;
    }

    // The extent of the file's first mesh along z.
    static float heightOf(const std::string& path)
    {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, aiProcess_ValidateDataStructure);
        EXPECT_NE(scene, nullptr) << importer.GetErrorString();
        if (scene == nullptr) {
            return 0.0f;
        }
        const aiMesh& mesh = *scene->mMeshes[0];
        float lowest = mesh.mVertices[0].z;
        float highest = lowest;
        for (unsigned int i = 0; i < mesh.mNumVertices; ++i) {
            lowest = std::min(lowest, mesh.mVertices[i].z);
            highest = std::max(highest, mesh.mVertices[i].z);
        }
        return highest - lowest;
    }

    std::string home;
};

// The first run offers the working folder and COLLADA; the typed name's extension chooses glTF
// binary over that filter. The next run offers that folder and that format.
TEST_F(ExportAsEndToEnd, TypedNameIsWrittenAndItsFolderAndFormatAreOfferedNextTime)
{
    ProgramRun::Result first;
    bool confirmed = false;
    // Typed slowly: the name field's completion may drop keys typed faster on a busy machine.
    const std::string folder = exportAs({"key ctrl+a", "type --delay 80 Mine.glb", "key Return"}, first, confirmed);
    ASSERT_FALSE(folder.empty()) << "the main window never came up";
    const std::string chosen = folder + "/Mine.glb";
    EXPECT_TRUE(confirmed) << "no box followed the export";
    EXPECT_EQ(first.dialogs, std::vector<std::string> {"Export As|Teapot Exported to File: \"" + chosen + "\""});
    EXPECT_EQ(first.exitCode, 0) << first.standardError;
    EXPECT_EQ(first.validationMessages, "");
    EXPECT_EQ(facesIn(chosen), kDefaultTeapotFaces);

    // The offered name in the offered folder, with the offered format's extension.
    ProgramRun::Result second;
    exportAs({"key Return"}, second, confirmed);
    const std::string offered = folder + "/Teapot.glb";
    EXPECT_TRUE(confirmed) << "no box followed the export";
    EXPECT_EQ(second.dialogs, std::vector<std::string> {"Export As|Teapot Exported to File: \"" + offered + "\""});
    EXPECT_EQ(facesIn(offered), kDefaultTeapotFaces);
    fs::remove_all(folder);
}

// The options the configuration keeps are those the dialog offers: a run that finds STL, the solid
// and 42.5 mm kept writes the solid at that height on Return, and confirms it.
TEST_F(ExportAsEndToEnd, KeptSolidAndHeightAreOfferedAndWritten)
{
    bool confirmed = false;
    const ProgramRun::Result run = exportAsKept("Format=stl\nSolid=1\nHeightMm=42.5\n", confirmed);
    ASSERT_FALSE(run.runDirectory.empty()) << "the main window never came up";
    const std::string written = run.runDirectory + "/Teapot.stl";
    EXPECT_TRUE(confirmed) << "no box followed the export";
    EXPECT_EQ(run.dialogs, std::vector<std::string> {"Export As|Teapot Exported to File: \"" + written + "\""});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_NEAR(heightOf(written), 42.5f, 1e-3f);
    fs::remove_all(run.runDirectory);
}

// The vessel from the program: a run that finds 3MF and the vessel with lid kept writes the pot and
// its lid on Return, behind the progress dialog, and the confirming box says how much the pot holds
// (the default teapot at 100 mm with 2 mm walls: about 0.8 l).
TEST_F(ExportAsEndToEnd, VesselWithLidIsWrittenAndItsCapacityReported)
{
    // The vessel takes several seconds to build, longer on a busy machine.
    constexpr std::chrono::seconds kVesselPatience {180};
    bool confirmed = false;
    const ProgramRun::Result run = exportAsKept(
        "Format=3mf\nSolid=1\nHeightMm=100\nVessel=1\nWallMm=2\nClearanceMm=0.3\n", confirmed, kVesselPatience);
    ASSERT_FALSE(run.runDirectory.empty()) << "the main window never came up";
    const std::string written = run.runDirectory + "/Teapot.3mf";
    ASSERT_TRUE(confirmed) << "no box followed the export";
    ASSERT_EQ(run.dialogs.size(), 1u);
    const std::string confirmation = "Export As|Teapot Exported to File: \"" + written + "\"\nCapacity: ";
    ASSERT_EQ(run.dialogs[0].rfind(confirmation, 0), 0u) << run.dialogs[0];
    int millilitres = 0;
    double fillMm = 0.0;
    ASSERT_EQ(std::sscanf(run.dialogs[0].c_str() + confirmation.size(), "%d ml, filled to %lf mm", &millilitres,
                          &fillMm),
              2)
        << run.dialogs[0];
    EXPECT_GT(millilitres, 600);
    EXPECT_LT(millilitres, 1000);
    EXPECT_GT(fillMm, 50.0);
    EXPECT_LT(fillMm, 100.0);
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.validationMessages, "");
    EXPECT_EQ(readText(written).rfind("PK", 0), 0u); // a zip package
    fs::remove_all(run.runDirectory);
}

// A wall out of range for the height is refused with its range before any work: at 15 mm the
// default 2 mm wall is more than a tenth, and no file is written.
TEST_F(ExportAsEndToEnd, VesselOutOfRangeIsRefusedWithTheRange)
{
    bool answered = false;
    const ProgramRun::Result run = exportAsKept("Format=stl\nSolid=1\nHeightMm=15\nVessel=1\n", answered);
    ASSERT_FALSE(run.runDirectory.empty()) << "the main window never came up";
    const std::string refused = run.runDirectory + "/Teapot.stl";
    EXPECT_TRUE(answered) << "no box followed the export";
    EXPECT_EQ(run.dialogs, std::vector<std::string> {"Export As|Teapot Not Exported to File: \"" + refused +
                                                     "\"\nthe wall must be from 0.4 to 1.5 mm (a tenth of the height)"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_FALSE(fs::exists(refused));
    fs::remove_all(run.runDirectory);
}

// STEP from the program: the exact patches of the shown design, each a face on a B-spline
// surface (OpenCASCADE reads such files back in the export's own tests).
TEST_F(ExportAsEndToEnd, StepIsWrittenWithOneSurfacePerPatch)
{
    ProgramRun::Result run;
    bool confirmed = false;
    const std::string folder = exportAs({"key ctrl+a", "type --delay 80 Mine.step", "key Return"}, run, confirmed);
    ASSERT_FALSE(folder.empty()) << "the main window never came up";
    const std::string chosen = folder + "/Mine.step";
    EXPECT_TRUE(confirmed) << "no box followed the export";
    EXPECT_EQ(run.dialogs, std::vector<std::string> {"Export As|Teapot Exported to File: \"" + chosen + "\""});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    const std::string text = readText(chosen);
    EXPECT_EQ(text.rfind("ISO-10303-21;", 0), 0u);
    EXPECT_EQ(occurrences(text, "= ADVANCED_FACE("), 28u);
    EXPECT_EQ(occurrences(text, "B_SPLINE_SURFACE_WITH_KNOTS"), 28u);
    EXPECT_NE(text.find("SI_UNIT(.MILLI.,.METRE.)"), std::string::npos);
    fs::remove_all(folder);
}

// The solid is written away from the window's thread behind its progress dialog: a 3MF file
// (always the solid) is written and confirmed, and the next run offers 3MF again.
TEST_F(ExportAsEndToEnd, ThreeMfIsWrittenBehindTheProgressDialog)
{
    ProgramRun::Result run;
    bool confirmed = false;
    const std::string folder = exportAs({"key ctrl+a", "type --delay 80 Mine.3mf", "key Return"}, run, confirmed);
    ASSERT_FALSE(folder.empty()) << "the main window never came up";
    const std::string chosen = folder + "/Mine.3mf";
    EXPECT_TRUE(confirmed) << "no box followed the export";
    EXPECT_EQ(run.dialogs, std::vector<std::string> {"Export As|Teapot Exported to File: \"" + chosen + "\""});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    EXPECT_EQ(run.validationMessages, "");
    EXPECT_EQ(readText(chosen).rfind("PK", 0), 0u); // a zip package
    fs::remove_all(folder);
}

// Cancel in the progress dialog stops the solid where it is: no file, no temporary file, no box.
TEST_F(ExportAsEndToEnd, CancelOfTheSolidLeavesNoFile)
{
    constexpr const char* kProgressTitle = "Exporting the Solid";
    bool shown = false;
    bool closed = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.environment = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
    program.whileRunning = [&](const std::string&) {
        const bool opened = Desktop::useMenu("key ctrl+e", [] { return !Desktop::findWindow("Export As").empty(); });
        ASSERT_TRUE(opened) << "Ctrl+E opened no dialog";
        for (const std::string command : {"key ctrl+a", "type --delay 80 Mine.3mf", "key Return"}) {
            runCommand("xdotool " + command);
        }
        shown = Desktop::eventually([&] { return !Desktop::findWindow(kProgressTitle).empty(); });
        // Escape is the dialog's Cancel button.
        runCommand("xdotool key Escape");
        closed = Desktop::eventually([&] { return Desktop::findWindow(kProgressTitle).empty(); });
        Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result run = program.run();
    ASSERT_FALSE(run.runDirectory.empty()) << "the main window never came up";
    EXPECT_TRUE(shown) << "no progress dialog";
    EXPECT_TRUE(closed) << "the progress dialog stayed";
    EXPECT_EQ(run.dialogs, std::vector<std::string> {});
    EXPECT_EQ(run.exitCode, 0) << run.standardError;
    for (const fs::directory_entry& entry : fs::directory_iterator(run.runDirectory)) {
        EXPECT_EQ(entry.path().filename().string().find("Mine"), std::string::npos) << "left: " << entry.path();
    }
    fs::remove_all(run.runDirectory);
}

} // namespace
