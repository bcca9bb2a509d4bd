#include "app/WxCustomCanvas.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kTextureHeight = 9;

// A texture whose top corner texels are red, bottom corner texels green and all others blue, written
// as a binary PNM under the texture's name (the decoder goes by the contents, not the name). The
// surface has texture coordinate (0, 0), where linear filtering with repeat blends exactly the four
// corners: a yellow surface (red and green, no blue) shows that the first and last rows landed where
// they belong, padded rows included; a misplaced last row turns it red or brings in blue.
void writeCornerTexture(const std::string& path, int width)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << " " << kTextureHeight << "\n255\n";
    for (int y = 0; y < kTextureHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool corner = (x == 0 || x == width - 1) && (y == 0 || y == kTextureHeight - 1);
            const bool top = y == 0;
            const char pixel[3] = {static_cast<char>(corner && top ? 255 : 0),
                                   static_cast<char>(corner && !top ? 255 : 0), static_cast<char>(corner ? 0 : 255)};
            file.write(pixel, 3);
        }
    }
}

class TextureWidth : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path runDirectory = makeTemporaryDirectory();
        fs::create_directories(runDirectory / "Shaders");
        fs::create_directories(runDirectory / "Textures");
        for (const std::string& file : ProgramRun::allFiles()) {
            if (file.rfind("Shaders/", 0) == 0) {
                fs::copy_file(fs::current_path() / file, runDirectory / file);
            }
        }
        writeCornerTexture(runDirectory / "Textures/diff.jpg", GetParam());
        ASSERT_EQ(chdir(runDirectory.c_str()), 0);
        ASSERT_TRUE(shell.start());
    }

    ShellHarness shell;
};

TEST_P(TextureWidth, EveryRowLandsInPlace)
{
    // The surface's own colour has red equal to green; the texture halves both.
    const auto isYellow = [](int r, int g, int b) { return r > 20 && g > 20 && std::abs(r - g) < 12 && b < 8; };
    const Screenshot shot = shell.drawingWhen([&](const Screenshot& s) { return s.count(isYellow) > 1000; });
    ASSERT_GT(shot.width, 0);
    const int yellow = shot.count(isYellow);
    const int lopsided = shot.count([](int r, int g, int b) { return std::abs(r - g) > 30 && b < 8; });
    EXPECT_GT(yellow, 1000);
    EXPECT_LT(lopsided, yellow / 100); // a few edge pixels at most
}

INSTANTIATE_TEST_SUITE_P(PaddedAndUnpadded, TextureWidth, testing::Values(16, 17));

} // namespace
