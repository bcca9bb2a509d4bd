#include "model/DesignFile.h"
#include "model/TeapotProperties.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The program installed into a prefix of its own, which is also the desktop's user data folder, as
// after `cmake --install build --prefix ~/.local`: a file manager knows designs and opens them
// with the program.
namespace {

namespace fs = std::filesystem;

constexpr const char* kDesignType = "application/x-kettlewright-design";

struct Outcome {
    int status;
    std::string output; // standard output and error
};

Outcome run(const std::string& command)
{
    Outcome outcome {-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 256> chunk {};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) {
        outcome.output += chunk.data();
    }
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string quoted(const fs::path& path)
{
    std::string text = "'";
    for (const char c : path.string()) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

class InstalledFileType : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(::testing::TempDir()) / ("kw-install-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        prefix = root / "local";
        // The desktop's own types stay visible beside the prefix's; nothing of the person's is.
        setenv("XDG_DATA_HOME", (prefix / "share").c_str(), 1);
        setenv("XDG_DATA_DIRS", "/usr/share", 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root / "config").c_str(), 1);
        setenv("GIO_USE_VFS", "local", 1);
        unsetenv("XDG_CURRENT_DESKTOP");
        // Installing straight into the prefix brings the desktop's caches up to date.
        const Outcome installed = run(std::string(KW_CMAKE) + " --install " + quoted(KW_BUILD_DIR) + " --prefix " +
                                      quoted(prefix));
        ASSERT_EQ(installed.status, 0) << installed.output;
        ASSERT_TRUE(fs::exists(prefix / "share/mime/mime.cache")) << "update-mime-database did not run:\n"
                                                                  << installed.output;
    }

    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    fs::path prefix;
};

// A design as File, Save Design writes it is the program's type under its own name and under any
// other (by its first line) on desktops that ask shared-mime-info directly (xdg-mime's own
// `mimetype`) or through GIO (GNOME and its file manager); text that begins much alike is not.
TEST_F(InstalledFileType, ASavedDesignIsTheProgramsTypeWhateverItsName)
{
    std::ofstream(root / "pot.teapot") << DesignFile::format(TeapotProperties {});
    std::ofstream(root / "pot design") << DesignFile::format(TeapotProperties {});
    std::ofstream(root / "notes") << "# Kettlewright teapot notes\nheightScale = 1\n";
    struct Case {
        const char* desktop;
        const char* file;
        const char* type;
    };
    const Case cases[] = {
        {"", "pot.teapot", kDesignType},  {"", "pot design", kDesignType},  {"", "notes", "text/plain"},
        {"GNOME", "pot.teapot", kDesignType}, {"GNOME", "pot design", kDesignType}, {"GNOME", "notes", "text/plain"},
    };
    for (const Case& c : cases) {
        const std::string desktop = *c.desktop != '\0' ? std::string("XDG_CURRENT_DESKTOP=") + c.desktop + " " : "";
        const Outcome query = run(desktop + "xdg-mime query filetype " + quoted(root / c.file));
        EXPECT_EQ(query.status, 0) << query.output;
        EXPECT_EQ(firstLine(query.output), c.type) << "desktop '" << c.desktop << "', " << c.file;
    }
}

// The desktop entry is valid, opens the program with the design's path, and is the program the
// desktop offers for designs.
TEST_F(InstalledFileType, TheDesktopEntryOpensDesignsWithTheProgram)
{
    const fs::path entry = prefix / "share/applications/kettlewright.desktop";
    const Outcome validated = run("desktop-file-validate " + quoted(entry));
    EXPECT_EQ(validated.status, 0) << validated.output;
    EXPECT_EQ(validated.output, "");
    EXPECT_NE(readText(entry.string()).find("\nExec=kettlewright %f\n"), std::string::npos);

    const Outcome chosen = run(std::string("xdg-mime query default ") + kDesignType);
    EXPECT_EQ(chosen.status, 0) << chosen.output;
    EXPECT_EQ(firstLine(chosen.output), "kettlewright.desktop");
}

} // namespace
