/*
 * Runs RecoveryFiles against a real folder under the test temp directory, with several objects on
 * that folder standing in for several programs. A copy is written by one object and later claimed
 * by another through takeLeftOvers, which returns the usable copies and adds a line to the
 * caller's list for each unusable one. Leaving a scope without endNormally plays the crash, so the
 * scopes and the order of calls carry the meaning of the tests.
 */
#include "app/RecoveryFiles.h"
#include "model/DesignFile.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecoveryFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time apart. The extra level lets
        // the parent be removed whole, even when a test puts a plain file at the folder's own
        // path.
        folder = fs::path(::testing::TempDir()) / ("kw-recovery-" + std::to_string(getpid())) / "kettlewright";
        fs::remove_all(folder.parent_path());
    }

    void TearDown() override { fs::remove_all(folder.parent_path()); }

    // Sorted, because directory iteration has no fixed order. A missing folder gives the same
    // empty list as an empty one.
    std::vector<std::string> names(const fs::path& where) const
    {
        std::vector<std::string> found;
        if (fs::exists(where)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(where)) {
                found.push_back(entry.path().filename().string());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
};

// Each program has a copy of its own; a running program's copy is never taken, one left by a
// program that ended otherwise comes back exactly, and a normal end leaves nothing behind.
TEST_F(RecoveryFilesTest, OnlyCopiesOfProgramsNoLongerRunningAreTakenAndComeBackExactly)
{
    // The floats need many digits to survive being written as text, and the path holds a backslash
    // and a line break, which a line-based format must escape.
    TeapotProperties design;
    design.heightScale.store(1.2345678f);
    design.bodyDeltas[3].store(3.14159274f);
    const std::string designPath = "/designs/a \\ b\nc.teapot";
    std::vector<std::string> damaged;
    {
        RecoveryFiles crashed(folder);
        crashed.write(design, designPath);
        RecoveryFiles running(folder);
        running.write(TeapotProperties {}, "");

        RecoveryFiles starting(folder);
        EXPECT_TRUE(starting.takeLeftOvers(damaged).empty()) << "a running program's copy was taken";
        // `crashed` ends without putting its copy away, as a killed program does; `running` too,
        // only later.
        running.endNormally();
    }
    RecoveryFiles next(folder);
    std::vector<RecoveryFiles::LeftOver> leftOvers = next.takeLeftOvers(damaged);
    ASSERT_EQ(leftOvers.size(), 1u);
    EXPECT_EQ(leftOvers[0].copy.designPath, designPath);
    EXPECT_EQ(DesignFile::format(*leftOvers[0].copy.design), DesignFile::format(design));
    EXPECT_TRUE(damaged.empty());

    // While this program holds it, no other takes it.
    RecoveryFiles another(folder);
    // The copy is still held through leftOvers, though nothing has adopted it yet.
    EXPECT_TRUE(another.takeLeftOvers(damaged).empty());

    // After the adoption, endNormally must clear the adopted copy as well as the one written next,
    // or the folder would not end up empty.
    next.adopt(std::move(leftOvers[0]));
    next.write(design, "");
    next.endNormally();
    EXPECT_EQ(names(folder), std::vector<std::string> {});
}

TEST_F(RecoveryFilesTest, UnusableCopiesAreMovedAsideOnceWithTheReason)
{
    const std::string whole = RecoveryCopy::format(TeapotProperties {}, "");
    // The refused text swaps the whole heightScale line for one with 9, above the limit of 1.5,
    // and keeps everything else intact, so only the range check can reject it.
    const struct {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a whole recovery copy"},
        {"truncated", whole.substr(0, whole.size() / 2), "not a whole recovery copy"},
        {"refused", whole.substr(0, whole.find("heightScale")) + "heightScale = 9\n" +
                        whole.substr(whole.find('\n', whole.find("heightScale")) + 1),
         "heightScale 9 is outside its slider's range (0.7 to 1.5)"},
    };
    fs::create_directories(folder);
    for (const auto& c : cases) {
        std::ofstream(folder / (std::string(c.name) + ".teapot"), std::ios::binary) << c.text;
    }
    RecoveryFiles starting(folder);
    std::vector<std::string> damaged;
    EXPECT_TRUE(starting.takeLeftOvers(damaged).empty());
    ASSERT_EQ(damaged.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder / (std::string(c.name) + ".teapot")).string();
        // Each file has exactly one line, which starts with its original path rather than the one
        // it was moved to.
        EXPECT_EQ(std::count_if(damaged.begin(), damaged.end(),
                                [&](const std::string& line) {
                                    return line.rfind(file, 0) == 0 && line.find(c.reason) != std::string::npos;
                                }),
                  1)
            << testing::PrintToString(damaged);
        EXPECT_EQ(readText((folder / RecoveryFiles::kDamagedFolder / (std::string(c.name) + ".teapot")).string()), c.text);
    }
    EXPECT_EQ(names(folder), std::vector<std::string> {RecoveryFiles::kDamagedFolder});

    damaged.clear();
    EXPECT_TRUE(RecoveryFiles(folder).takeLeftOvers(damaged).empty());
    EXPECT_TRUE(damaged.empty()) << "reported again";
}

TEST_F(RecoveryFilesTest, AnUnwritableFolderFailsWithTheReason)
{
    fs::create_directories(folder.parent_path());
    // A plain file occupies the folder's path, so the folder cannot be created. Constructing
    // RecoveryFiles must still succeed; only the write throws.
    std::ofstream(folder) << "a file where the folder should be";
    RecoveryFiles files(folder);
    EXPECT_THROW(files.write(TeapotProperties {}, ""), std::runtime_error);
}

} // namespace
