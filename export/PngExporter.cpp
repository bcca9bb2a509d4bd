/*
 * Encodes an RGBA picture as PNG wholly in memory and only then hands the finished bytes to the
 * file write, so a picture that fails to encode never touches the disk.
 */
#include "export/PngExporter.h"

#include "export/FileReplacer.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace {

constexpr int kChannels = 4;

// The encoder may deliver the file in several pieces, so each goes behind the earlier ones;
// context is the vector that encode passes.
void append(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<char>*>(context);
    const char* begin = static_cast<const char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

std::vector<char> PngExporter::encode(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    // Widening the width first makes the product run in size_t, not in 32 bits; 2 x 3 pixels need
    // exactly 24 bytes.
    if (width == 0 || height == 0 || rgba.size() != std::size_t{width} * height * kChannels) {
        throw std::runtime_error("there is no picture to write");
    }
    std::vector<char> bytes;
    const int stride = static_cast<int>(width) * kChannels;
    if (stbi_write_png_to_func(&append, &bytes, static_cast<int>(width), static_cast<int>(height), kChannels,
                               rgba.data(), stride) == 0) {
        throw std::runtime_error("the picture could not be encoded as PNG");
    }
    return bytes;
}

void PngExporter::write(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    const std::vector<char> bytes = encode(width, height, rgba);
    FileReplacer::replaceContents(path, bytes.data(), bytes.size());
}
