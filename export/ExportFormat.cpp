#include "export/ExportFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

namespace {

// STL and PLY are written binary: a fifth of the text's size, and read as fast everywhere.
// OBJ goes without its material file: the teapot has no material worth a second file.
// STEP and IGES are CAD's formats: z up, as CAD programs have it.
constexpr ExportFormat kFormats[] = {
    {"COLLADA", "dae", nullptr, "collada", UpAxisHandling::RootTransformToYUp, ExportContent::Mesh},
    {"glTF 2.0 binary", "glb", nullptr, "glb2", UpAxisHandling::RotateDataToYUp, ExportContent::Mesh},
    {"glTF 2.0", "gltf", nullptr, "gltf2", UpAxisHandling::RotateDataToYUp, ExportContent::Mesh},
    {"Wavefront OBJ", "obj", nullptr, "objnomtl", UpAxisHandling::RotateDataToYUp, ExportContent::Mesh},
    {"STL", "stl", nullptr, "stlb", UpAxisHandling::KeepZUp, ExportContent::Mesh},
    {"Stanford PLY", "ply", nullptr, "plyb", UpAxisHandling::KeepZUp, ExportContent::Mesh},
    {"STEP", "step", "stp", nullptr, UpAxisHandling::KeepZUp, ExportContent::Step},
    {"IGES", "igs", "iges", nullptr, UpAxisHandling::KeepZUp, ExportContent::Iges},
};

constexpr ExportFormat kSaveFormat{"COLLADA", "dae", nullptr, "collada", UpAxisHandling::RootTransformToYUp,
                                   ExportContent::TriangleSoup};

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension.empty() ? extension : extension.substr(1);
}

} // namespace

const ExportFormat& ExportFormat::saveFormat()
{
    return kSaveFormat;
}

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
    const ExportFormat* found = std::find_if(begin(), end(), [&](const ExportFormat& format) {
        return extension == format.extension || (format.otherExtension != nullptr && extension == format.otherExtension);
    });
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

std::string ExportFormat::patterns() const
{
    std::string text = std::string("*.") + extension;
    return otherExtension != nullptr ? text + ";*." + otherExtension : text;
}

std::size_t ExportFormat::index() const
{
    return static_cast<std::size_t>(this - begin());
}

std::string ExportFormat::completePath(const std::string& path) const
{
    return forPath(path) == this ? path : path + "." + extension;
}
