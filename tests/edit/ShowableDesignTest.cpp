#include "edit/ShowableDesign.h"
#include "model/DesignFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string writeDesign(const std::string& text)
{
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("kw-showable-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "design.teapot").string();
    std::ofstream(path) << text;
    return path;
}

// The editor refuses a design whose values its sliders cannot show, and says which value, as the
// file names it, and the range it must lie in; the record stays as it was. Of two faults, the one
// the file names first is told.
TEST(ShowableDesign, ValuesOutsideTheirSlidersAreRefusedWithFieldValueAndRange)
{
    const struct {
        const char* text;
        const char* message; // after the file's name; empty: accepted
    } cases[] = {
        {"heightScale = 0.8\ncontinuityClass = 0 3 0 0\n", ":2: continuityClass 3 is not a continuity class (0 to 2)"},
        {"constructionMode = 0 0 -1 0\n", ":1: constructionMode -1 is not a construction mode (0 to 2)"},
        {"verifyClass = 7\n", ":1: verifyClass 7 is not a continuity class (0 to 2)"},
        {"spoutMove = 7\n# lower\nheightScale = 0.9\n",
         ":3: spoutMove 7 is not the spout's row while heightScale is below 1 (0 to 6)"},
        {"heightScale = 0.8\n", ":1: spoutMove 12 is not the spout's row while heightScale is below 1 (0 to 6)"},
        {"handleMoveTop = 2\n", ":1: handleMoveTop 2 is not the handle's top row (3 to 16)"},
        {"handleMoveBase = -1\n", ":1: handleMoveBase -1 is not the handle's base row (0 to 13)"},
        {"spoutExtraScale = 0.9\nhandleExtraScale = 0.9\n",
         ":1: spoutExtraScale 0.9 is outside its slider's range (-0.5 to 0.5)"},
        {"# only a note\n\n", ": not a design: it names no field"},
        {"", ": not a design: it names no field"},
        {"heightScale = 2e38\n", ":1: heightScale 2e+38 is outside its slider's range (0.7 to 1.5)"},
        {"# low\nheightScale = 0.6\n", ":2: heightScale 0.6 is outside its slider's range (0.7 to 1.5)"},
        {"handleExtraScale = 0.6\n", ":1: handleExtraScale 0.6 is outside its slider's range (-0.4 to 0.5)"},
        {"spoutExtraScale = -0.7\n", ":1: spoutExtraScale -0.7 is outside its slider's range (-0.5 to 0.5)"},
        {"spoutMove = 13\n", ":1: spoutMove 13 is not the spout's row (0 to 12)"},
        {"bodyDeltas = 2.8 2.675 -1 3 3.5 4 4 4 3 3\n",
         ": bodyDeltas -1 (row 3) is outside its slider's range (0 to 1000)"},
        {"lidDeltas = 0 1.6 0 0.4 0.8 2.6 3e30\n", ": lidDeltas 3e+30 (row 7) is outside its slider's range (0 to 1000)"},
        {"continuityClass = 0 2 0 0\nhandleDeltas = 0.2 0.3 0.5 0.38 0.3 0.2 0.2\n",
         ": handleDeltas 0.5 (row 3) is outside its slider's range (0.2 to 0.42)"},
        // Shown: the ends of the ranges, the built-in knob rows of width 0 (shown at the slider's
        // lowest end), and a Center mode on the parts that build their rows as TopDown.
        {"heightScale = 0.7\nspoutMove = 6\nhandleExtraScale = -0.4\nspoutExtraScale = 0.5\n", ""},
        {"showOriginal = false\n", ""},
        {"constructionMode = 1 1 1 1\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = writeDesign(c.text);
        TeapotProperties record;
        record.heightScale.store(1.1f);
        if (*c.message == '\0') {
            EXPECT_NO_THROW(ShowableDesign::read(path, record));
            continue;
        }
        try {
            ShowableDesign::read(path, record);
            ADD_FAILURE() << "accepted";
        } catch (const DesignFile::Error& error) {
            EXPECT_EQ(error.what(), path + c.message);
        }
        EXPECT_EQ(record.heightScale.load(), 1.1f) << "a refused design changed the record";
    }
}

} // namespace
