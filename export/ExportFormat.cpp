/*
 * Holds the table of export formats and finds entries in it by extension, by position or by a file
 * dialog's choice. Lookups hand out pointers into static storage, and a format is recognised by
 * its address: index and completePath work on the table's own entries, not on copies or on the
 * save format, which lies outside the table.
 */
#include "export/ExportFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

namespace {

// STL and PLY are written binary: a fifth of the text's size, and read as fast everywhere.
// OBJ goes without its material file: the teapot has no material worth a second file.
// STEP and IGES are CAD's formats: z up, as CAD programs have it. STL and 3MF are the printers'
// (3MF only ever a closed solid), z up as printers have it.
constexpr UpAxisHandling kZUp = UpAxisHandling::KeepZUp;
constexpr UpAxisHandling kYUpData = UpAxisHandling::RotateDataToYUp;
// The order here is the one that at() and index() count in. Extensions must be lower case, since
// only the path's is lowered before comparing, and of two entries with the same extension the
// first would be found. A null exporter id marks a format that names no exporter of the asset
// library.
constexpr ExportFormat kFormats[] = {
    {"COLLADA", "dae", nullptr, "collada", UpAxisHandling::RootTransformToYUp, ExportContent::Mesh, SolidOffer::Never,
     MeshNormals::Smooth},
    {"glTF 2.0 binary", "glb", nullptr, "glb2", kYUpData, ExportContent::Mesh, SolidOffer::Never, MeshNormals::Smooth},
    {"glTF 2.0", "gltf", nullptr, "gltf2", kYUpData, ExportContent::Mesh, SolidOffer::Never, MeshNormals::Smooth},
    {"Wavefront OBJ", "obj", nullptr, "objnomtl", kYUpData, ExportContent::Mesh, SolidOffer::Never, MeshNormals::Smooth},
    {"STL", "stl", nullptr, "stlb", kZUp, ExportContent::Mesh, SolidOffer::Optional, MeshNormals::Facet},
    {"Stanford PLY", "ply", nullptr, "plyb", kZUp, ExportContent::Mesh, SolidOffer::Never, MeshNormals::Smooth},
    {"STEP", "step", "stp", nullptr, kZUp, ExportContent::Step, SolidOffer::Optional, MeshNormals::Smooth},
    {"IGES", "igs", "iges", nullptr, kZUp, ExportContent::Iges, SolidOffer::Never, MeshNormals::Smooth},
    {"3MF", "3mf", nullptr, nullptr, kZUp, ExportContent::SolidMesh, SolidOffer::Always, MeshNormals::Smooth},
};

// Has the extension of the table's first entry, but forPath searches the table alone and so never
// returns this one.
constexpr ExportFormat kSaveFormat{"COLLADA", "dae", nullptr, "collada", UpAxisHandling::RootTransformToYUp,
                                   ExportContent::TriangleSoup, SolidOffer::Never, MeshNormals::Smooth};

std::string lowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // std::tolower is undefined for negative values, which a plain char can hold, hence the
    // unsigned parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The dot is dropped, so "Cup.STEP" gives "step". A path without an extension is kept apart
    // because substr(1) would throw on an empty string.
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
        // The null check comes first because a string must not be compared with a null pointer. An
        // empty extension matches no entry.
        return extension == format.extension || (format.otherExtension != nullptr && extension == format.otherExtension);
    });
    return found == end() ? nullptr : found;
}

const ExportFormat& ExportFormat::forChoice(const std::string& path, const ExportFormat& filter)
{
    // What was typed wins over the filter: "cup.stl" with the OBJ filter chosen means STL.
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
    // The subtraction is defined only for an element of kFormats.
    return static_cast<std::size_t>(this - begin());
}

std::string ExportFormat::completePath(const std::string& path) const
{
    // For STEP, "cup.stp" stays as it is, "cup" becomes "cup.step", and "cup.stl", which belongs
    // to another format, becomes "cup.stl.step".
    return forPath(path) == this ? path : path + "." + extension;
}
