#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an image as PNG through the one safe file write.
class PngExporter {
public:
    // 8-bit RGBA rows from the top. Throws std::runtime_error with the reason when the image could
    // not be encoded or the file not written; the previous file is then untouched.
    static void write(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

    // The PNG file's bytes for the image.
    static std::vector<char> encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);
};
