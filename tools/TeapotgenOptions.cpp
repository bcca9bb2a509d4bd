#include "tools/TeapotgenOptions.h"

#include "export/ExportFormat.h"
#include "export/SolidHeight.h"
#include "model/SurfaceSampling.h"
#include "model/Tessellation.h"
#include "tools/InputError.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kHelpOption = "--help";
constexpr const char* kVersionOption = "--version";
constexpr const char* kSolidOption = "--solid";
// A density has at most this many digits: no number in range needs more.
constexpr std::size_t kLongestDensity = 3;

// The options that take a value, and where it goes.
struct ValueOption {
    const char* name;
    std::optional<std::string> TeapotgenOptions::*target;
};

// The format of the export file, known before the generation runs so that a wrong name costs nothing.
const ExportFormat* exportFormatOf(const std::optional<std::string>& path)
{
    if (!path) {
        return nullptr;
    }
    const ExportFormat* format = ExportFormat::forPath(*path);
    if (format == nullptr) {
        std::string known;
        for (const ExportFormat* f = ExportFormat::begin(); f != ExportFormat::end(); ++f) {
            known += std::string(known.empty() ? "" : ", ") + "." + f->extension;
            if (f->otherExtension != nullptr) {
                known += std::string(", .") + f->otherExtension;
            }
        }
        throw InputError(*path + ": unknown export format; the file name must end in one of " + known);
    }
    return format;
}

// The samples along each patch edge of a mesh export: a whole number in range, given only for a
// mesh format.
uint32_t exportDensityOf(const std::optional<std::string>& density, const ExportFormat* format, bool solid)
{
    if (!density) {
        return kGridSize;
    }
    if (format == nullptr) {
        throw InputError(std::string("--density needs --export; ") + TeapotgenOptions::kUsage);
    }
    if (solid) {
        throw InputError("--density does not apply to a solid, whose triangles follow from its height");
    }
    if (format->content != ExportContent::Mesh) {
        throw InputError(std::string("--density does not apply to .") + format->extension +
                         ", which carries the exact surfaces");
    }
    const std::string& text = *density;
    const std::string range = std::to_string(SurfaceSampling::kMinDensity) + " to " +
                              std::to_string(SurfaceSampling::kMaxDensity);
    const bool digitsOnly = !text.empty() && text.size() <= kLongestDensity &&
                            text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long value = digitsOnly ? std::stoul(text) : 0;
    if (value < SurfaceSampling::kMinDensity || value > SurfaceSampling::kMaxDensity) {
        throw InputError("--density must be a whole number from " + range + ", not '" + text + "'");
    }
    return static_cast<uint32_t>(value);
}

// Whether the export is the closed solid: asked for with --solid, or the format's only content.
bool exportsSolid(bool solidAsked, const ExportFormat* format)
{
    if (solidAsked && format == nullptr) {
        throw InputError(std::string("--solid needs --export; ") + TeapotgenOptions::kUsage);
    }
    if (solidAsked && format->solid == SolidOffer::Never) {
        throw InputError(std::string("--solid needs a file ending in .step, .stp, .stl or .3mf, not .") +
                         format->extension);
    }
    return format != nullptr && (solidAsked || format->solid == SolidOffer::Always);
}

// The solid's overall height in millimetres: a number in range, given only for a solid.
double heightOf(const std::optional<std::string>& heightMm, bool solid)
{
    if (!heightMm) {
        return SolidHeight::kDefaultMm;
    }
    if (!solid) {
        throw InputError(std::string("--height-mm needs --solid; ") + TeapotgenOptions::kUsage);
    }
    const std::string& text = *heightMm;
    char* end = nullptr;
    const double height = text.empty() || std::isspace(static_cast<unsigned char>(text.front()))
        ? std::nan("")
        : std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !(height >= SolidHeight::kMinMm && height <= SolidHeight::kMaxMm)) {
        throw InputError("--height-mm must be a number of millimetres from 1 to 10000, not '" + text + "'");
    }
    return height;
}

} // namespace

TeapotgenOptions TeapotgenOptions::read(int argc, const char* const* argv)
{
    static constexpr ValueOption kValueOptions[] = {
        {"--properties", &TeapotgenOptions::propertiesPath},
        {"--dump", &TeapotgenOptions::dumpDirectory},
        {"--export", &TeapotgenOptions::exportPath},
        {"--analysis", &TeapotgenOptions::analysisPath},
        {"--seams", &TeapotgenOptions::seamsPath},
    };
    TeapotgenOptions options;
    std::optional<std::string> density;
    std::optional<std::string> heightMm;
    bool solidAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == kHelpOption || option == kVersionOption) {
            options.question = option;
            return options;
        }
        if (option == kSolidOption) {
            if (solidAsked) {
                throw InputError(option + " given twice; " + kUsage);
            }
            solidAsked = true;
            continue;
        }
        std::optional<std::string>* target = option == "--density" ? &density
            : option == "--height-mm"                                ? &heightMm
                                                                     : nullptr;
        for (const ValueOption& known : kValueOptions) {
            if (option == known.name) {
                target = &(options.*known.target);
            }
        }
        if (target == nullptr) {
            throw InputError("unknown argument '" + option + "'; " + kUsage);
        }
        if (i + 1 >= argc) {
            throw InputError(option + " needs a value; " + kUsage);
        }
        if (target->has_value()) {
            throw InputError(option + " given twice; " + kUsage);
        }
        *target = argv[++i];
    }
    options.exportFormat = exportFormatOf(options.exportPath);
    options.solid = exportsSolid(solidAsked, options.exportFormat);
    options.exportDensity = exportDensityOf(density, options.exportFormat, options.solid);
    options.heightMm = heightOf(heightMm, options.solid);
    return options;
}
