#include "export/ExportFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

namespace {

// STL and PLY are written binary: a fifth of the text's size, and read as fast everywhere.
// OBJ goes without its material file: the teapot has no material worth a second file.
constexpr ExportFormat kFormats[] = {
    {"COLLADA", "dae", "collada", UpAxisHandling::RootTransformToYUp},
    {"glTF 2.0 binary", "glb", "glb2", UpAxisHandling::RotateDataToYUp},
    {"glTF 2.0", "gltf", "gltf2", UpAxisHandling::RotateDataToYUp},
    {"Wavefront OBJ", "obj", "objnomtl", UpAxisHandling::RotateDataToYUp},
    {"STL", "stl", "stlb", UpAxisHandling::KeepZUp},
    {"Stanford PLY", "ply", "plyb", UpAxisHandling::KeepZUp},
};

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension.empty() ? extension : extension.substr(1);
}

} // namespace

const ExportFormat* ExportFormat::begin()
{
    return std::begin(kFormats);
}

const ExportFormat* ExportFormat::end()
{
    return std::end(kFormats);
}

std::size_t ExportFormat::count()
{
    return std::size(kFormats);
}

const ExportFormat* ExportFormat::forPath(const std::string& path)
{
    const std::string extension = lowerExtension(path);
    const ExportFormat* found =
        std::find_if(begin(), end(), [&](const ExportFormat& format) { return extension == format.extension; });
    return found == end() ? nullptr : found;
}

const ExportFormat& ExportFormat::forChoice(const std::string& path, const ExportFormat& filter)
{
    const ExportFormat* typed = forPath(path);
    return typed != nullptr ? *typed : filter;
}

const ExportFormat* ExportFormat::at(std::size_t index)
{
    return index < count() ? &kFormats[index] : nullptr;
}

std::size_t ExportFormat::index() const
{
    return static_cast<std::size_t>(this - begin());
}

std::string ExportFormat::completePath(const std::string& path) const
{
    return forPath(path) == this ? path : path + "." + extension;
}
