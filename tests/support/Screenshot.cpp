/*
 * Has ImageMagick's import write a screen rectangle as a binary PPM into a fresh temporary
 * directory, then reads the header and pixels back.
 */
#include "tests/support/Screenshot.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/ValidationLog.h"

#include <fstream>
#include <sstream>

Screenshot Screenshot::capture(int x, int y, int width, int height)
{
    const std::string path = makeTemporaryDirectory() + "/screen.ppm";
    std::ostringstream command;
    command << "import -window root -crop " << width << "x" << height << "+" << x << "+" << y << " +repage -depth 8 ppm:"
            << path;
    Screenshot shot;
    if (runCommand(command.str()) != 0) {
        return shot;
    }
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> shot.width >> shot.height >> maxValue;
    // Skips the single whitespace byte that ends the header; left unread, it would shift the pixel
    // data by one byte.
    file.get();
    if (magic != "P6" || maxValue != 255) {
        return {};
    }
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    file.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    return shot;
}
