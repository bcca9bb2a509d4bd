#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

const std::string kStartFailure = "Vulkan Error|Error encountered trying to create the Vulkan canvas:\n";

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

// A start-up failure shows one "Vulkan Error" box with the renderer's message and ends with code 0.
TEST(Program, StartUpFailuresEndInOneVulkanErrorBox)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> environment;
        std::string message;
    };
    const Case cases[] = {
        {"missing vertex shader", allFilesBut("Shaders/Triangle-vert.spv"), {}, "failed to open file!"},
        {"missing fragment shader", allFilesBut("Shaders/Triangle-frag.spv"), {}, "failed to open file!"},
        {"missing texture", allFilesBut("Textures/diff.jpg"), {}, "failed to load texture image!"},
        {"missing loader", ProgramRun::allFiles(), {"KW_HIDE_VULKAN_LOADER=1"},
         "Vulkan library is not available on this system, so program cannot run.\n"
         "You must install the appropriate Vulkan library and also have a graphics card that supports Vulkan."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        program.files = c.files;
        program.environment = c.environment;
        const ProgramRun::Result result = program.run();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0);
        ASSERT_EQ(result.dialogs.size(), 1u) << result.standardError;
        EXPECT_EQ(result.dialogs[0], kStartFailure + c.message);
        EXPECT_EQ(result.validationMessages, "");
    }
}

TEST(Program, NoVulkanCallWithoutTheLoader)
{
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.environment = {"KW_HIDE_VULKAN_LOADER=1"};
    const ProgramRun::Result result = program.run();
    EXPECT_EQ(result.standardOutput.find("Available instance extensions:"), std::string::npos);
}

// An error escaping an event handler after start-up (here the resize that rebuilds the pipelines
// from a deleted shader file) is written to standard error and ends the program with code 1.
TEST(Program, ErrorAfterStartUpGoesToStandardErrorWithExitCodeOne)
{
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [](const std::string& runDirectory) {
        std::filesystem::remove(runDirectory + "/Shaders/Triangle-frag.spv");
        runCommand("xdotool search --onlyvisible --name '^Kettlewright$' windowsize 900 500");
    };
    const ProgramRun::Result result = program.run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.standardError.find("failed to open file!"), std::string::npos) << result.standardError;
    // The supported section names the required extensions in the required order.
    EXPECT_NE(result.standardOutput.find("Available instance extensions:\n\t"), std::string::npos);
    EXPECT_NE(result.standardOutput.find("Required GLFW instance extensions:\n\tVK_KHR_surface\n\tVK_KHR_xlib_surface\n"
                                         "GLFW instance extensions supported:\n\tVK_KHR_surface\n\tVK_KHR_xlib_surface\n"),
              std::string::npos)
        << result.standardOutput;
    EXPECT_EQ(result.validationMessages, "");
}

} // namespace
