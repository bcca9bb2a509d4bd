#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>

#include "Version.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kStartFailure = "Vulkan Error|Error encountered trying to create the Vulkan canvas:\n";
const std::string kLoaderMissing =
    "Vulkan library is not available on this system, so program cannot run.\n"
    "You must install the appropriate Vulkan library and also have a graphics card that supports Vulkan.";

std::vector<std::string> allFilesBut(const std::string& missing)
{
    std::vector<std::string> files;
    for (const std::string& file : ProgramRun::allFiles()) {
        if (file != missing) {
            files.push_back(file);
        }
    }
    return files;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every place the program looks for a run file, as its message lists them, for a program copied
// into the run directory.
std::string notFound(const std::string& runDirectory, const std::string& relative)
{
    const std::string parent = fs::path(runDirectory).parent_path().string();
    return " (not found; tried " + relative + ", " + runDirectory + "/" + relative + ", " + parent +
           "/share/kettlewright/" + relative + ")";
}

// An X display number that no server answers on this machine.
std::string displayWithoutServer()
{
    constexpr int kFirstCandidate = 900;
    int number = kFirstCandidate;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    return ":" + std::to_string(number);
}

// The command line is answered before anything starts: help and version on standard output, a
// misuse with the usage on standard error. Without a display the program says so in one line, and
// a refused design is said in its own.
TEST(Program, CommandLineAndAMissingDisplayAreAnsweredWithoutAWindow)
{
    const std::string usage = "usage: kettlewright [--help | --version | FILE]\n";
    const std::string noDisplay = displayWithoutServer();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int exitCode;
        // Standard output starts with this; standard error is exactly that.
        std::string outputStart;
        std::string error;
    };
    const Case cases[] = {
        {"help", {"--help"}, {}, 0, usage, ""},
        {"help after a file", {"shape.teapot", "--help"}, {}, 0, usage, ""},
        {"version", {"--version"}, {}, 0, std::string("kettlewright ") + kVersion + "\n", ""},
        {"unknown option", {"--colour"}, {}, 2, "", "kettlewright: unknown option '--colour'\n" + usage},
        {"short option", {"-h"}, {}, 2, "", "kettlewright: unknown option '-h'\n" + usage},
        {"two designs", {"a.teapot", "b.teapot"}, {}, 2, "", "kettlewright: one design at most\n" + usage},
        {"display without a server", {}, {"DISPLAY=" + noDisplay}, 1, "",
         "kettlewright: cannot open display " + noDisplay + "\n"},
        {"no display named", {}, {"DISPLAY="}, 1, "", "kettlewright: cannot open display (DISPLAY is not set)\n"},
        // Without a display the refusal is the one line: no box, and nothing about the display.
        {"refused design without a display", {"none.teapot"}, {"DISPLAY=" + noDisplay}, 2, "",
         "kettlewright: none.teapot: cannot be read: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.files = ProgramRun::allFiles();
        program.arguments = c.arguments;
        program.environment = c.environment;
        program.timeoutSeconds = 30;
        const ProgramRun::Result result = program.run();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.standardOutput.substr(0, c.outputStart.size()), c.outputStart) << result.standardOutput;
        if (c.outputStart.empty()) {
            EXPECT_EQ(result.standardOutput, "");
        }
        EXPECT_EQ(result.standardError, c.error);
    }
}

// A start-up failure shows one "Vulkan Error" box with the renderer's message, writes the message
// to standard error and ends with code 1 once the box is dismissed.
TEST(Program, StartUpFailuresEndInOneVulkanErrorBoxAndExitCodeOne)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> environment;
        // Written into the run directory before the start: relative path and bytes.
        std::pair<std::string, std::string> spoiled;
        // The renderer's message, given the run directory.
        std::function<std::string(const std::string&)> message;
    };
    const Case cases[] = {
        {"missing vertex shader", allFilesBut("Shaders/Triangle-vert.spv"), {}, {},
         [](const std::string& dir) { return "failed to open file!" + notFound(dir, "Shaders/Triangle-vert.spv"); }},
        {"missing fragment shader", allFilesBut("Shaders/Triangle-frag.spv"), {}, {},
         [](const std::string& dir) { return "failed to open file!" + notFound(dir, "Shaders/Triangle-frag.spv"); }},
        {"missing texture", allFilesBut("Textures/diff.jpg"), {}, {},
         [](const std::string& dir) { return "failed to load texture image!" + notFound(dir, "Textures/diff.jpg"); }},
        {"shader of 6 bytes", ProgramRun::allFiles(), {},
         {"Shaders/Triangle-vert.spv", std::string("\x03\x02\x23\x07\0\0", 6)},
         [](const std::string&) {
             return std::string("failed to open file! (Shaders/Triangle-vert.spv holds 6 bytes, not whole 4-byte "
                                "SPIR-V words)");
         }},
        {"empty shader", ProgramRun::allFiles(), {}, {"Shaders/Triangle-frag.spv", ""},
         [](const std::string&) {
             return std::string(
                 "failed to open file! (Shaders/Triangle-frag.spv holds 0 bytes, not whole 4-byte SPIR-V words)");
         }},
        {"shader of only the magic number", ProgramRun::allFiles(), {},
         {"Shaders/Triangle-vert.spv", std::string("\x03\x02\x23\x07", 4)},
         [](const std::string&) {
             return std::string("failed to open file! (Shaders/Triangle-vert.spv is not a SPIR-V module)");
         }},
        {"shader that is no SPIR-V", ProgramRun::allFiles(), {},
         {"Shaders/Triangle-frag.spv", std::string(24, 'x')},
         [](const std::string&) {
             return std::string("failed to open file! (Shaders/Triangle-frag.spv is not a SPIR-V module)");
         }},
        {"texture that is no image", ProgramRun::allFiles(), {}, {"Textures/diff.jpg", "not a picture"},
         [](const std::string&) {
             return std::string("failed to load texture image! (Textures/diff.jpg: unknown image type)");
         }},
        {"missing loader", ProgramRun::allFiles(), {"KW_HIDE_VULKAN_LOADER=1"}, {},
         [](const std::string&) { return kLoaderMissing; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.files = c.files;
        program.environment = c.environment;
        if (!c.spoiled.first.empty()) {
            program.beforeStart = [&](const std::string& dir) {
                writeFile(dir + "/" + c.spoiled.first, c.spoiled.second);
            };
        }
        const ProgramRun::Result result = program.run();
        const std::string message = c.message(result.runDirectory);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.dialogs.size(), 1u) << result.standardError;
        EXPECT_EQ(result.dialogs[0], kStartFailure + message);
        EXPECT_NE(result.standardError.find(message + "\n"), std::string::npos) << result.standardError;
        EXPECT_EQ(result.validationMessages, "");
    }
}

// The program did run (its start-up box is the proof) and made no Vulkan call: not even the
// extension listing that follows the first one.
TEST(Program, NoVulkanCallWithoutTheLoader)
{
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.environment = {"KW_HIDE_VULKAN_LOADER=1"};
    const ProgramRun::Result result = program.run();
    ASSERT_EQ(result.dialogs, std::vector<std::string>{kStartFailure + kLoaderMissing}) << result.standardError;
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput.find("Available instance extensions:"), std::string::npos);
}

// An error escaping an event handler after start-up (here the resize that rebuilds the pipelines
// from a deleted shader file) shows one box, is written to standard error and ends with code 1.
TEST(Program, ErrorAfterStartUpShowsOneBoxGoesToStandardErrorAndExitsWithCodeOne)
{
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [](const std::string& runDirectory) {
        std::filesystem::remove(runDirectory + "/Shaders/Triangle-frag.spv");
        runCommand("xdotool search --onlyvisible --name '^Kettlewright$' windowsize 900 500");
    };
    const ProgramRun::Result result = program.run();
    const std::string message = "failed to open file!" + notFound(result.runDirectory, "Shaders/Triangle-frag.spv");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.dialogs, std::vector<std::string>{"Kettlewright Error|" + message});
    EXPECT_NE(result.standardError.find(message + "\n"), std::string::npos) << result.standardError;
    // The supported section names the required extensions in the required order.
    EXPECT_NE(result.standardOutput.find("Available instance extensions:\n\t"), std::string::npos);
    EXPECT_NE(result.standardOutput.find("Required GLFW instance extensions:\n\tVK_KHR_surface\n\tVK_KHR_xlib_surface\n"
                                         "GLFW instance extensions supported:\n\tVK_KHR_surface\n\tVK_KHR_xlib_surface\n"),
              std::string::npos)
        << result.standardOutput;
    EXPECT_EQ(result.validationMessages, "");
}

// Started from a folder without run files, the program finds them beside itself: the build's
// program in its run directory, and the installed one in PREFIX/share/kettlewright. The install
// also gives a desktop entry and an icon.
TEST(Program, StartsFromAnyFolderBuiltOrInstalled)
{
    const std::string prefix = makeTemporaryDirectory();
    ASSERT_EQ(runCommand("cmake --install '" KW_BUILD_DIR "' --prefix '" + prefix + "' >/dev/null"), 0);
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/applications/kettlewright.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/icons/hicolor/scalable/apps/kettlewright.svg"));

    for (const std::string& executable : {std::string(KW_RUN_DIR "/kettlewright"), prefix + "/bin/kettlewright"}) {
        SCOPED_TRACE(executable);
        bool closed = false;
        ProgramRun program;
        program.program = executable;
        program.whileRunning = [&](const std::string&) { closed = Desktop::exitThroughFileMenu(); };
        const ProgramRun::Result result = program.run();
        EXPECT_TRUE(closed) << "the main window never came up or File, Exit did not close it";
        EXPECT_EQ(result.exitCode, 0) << result.standardError;
        EXPECT_TRUE(result.dialogs.empty()) << result.standardError;
        EXPECT_EQ(result.validationMessages, "");
        EXPECT_FALSE(fs::exists(result.runDirectory + "/Shaders"));
    }
}

} // namespace
