/*
 * Turns the command line into one TeapotgenOptions record, or throws InputError at the first fault
 * found. The work runs in two passes: a loop over the arguments stores each value as raw text,
 * then the helpers convert and cross-check those texts once the whole line is known. The export
 * format is resolved first, because whether the export is a solid depends on it, and density,
 * height and vessel sizes depend on that in turn. The files named are not opened here.
 */
#include "tools/TeapotgenOptions.h"

#include "export/ExportFormat.h"
#include "export/SolidHeight.h"
#include "model/SurfaceSampling.h"
#include "model/Tessellation.h"
#include "tools/InputError.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

constexpr const char* kHelpOption = "--help";
constexpr const char* kVersionOption = "--version";
// These two names also go to exportsSolid, so that its messages quote the option the user typed.
constexpr const char* kSolidOption = "--solid";
constexpr const char* kVesselOption = "--vessel";
// A density has at most this many digits: no number in range needs more.
constexpr std::size_t kLongestDensity = 3;

// The options that take a value, and where it goes.
struct ValueOption {
    // The target is a pointer to member, so one constant table serves whichever record is being
    // filled.
    const char* name;
    std::optional<std::string> TeapotgenOptions::*target;
};

// The format of the export file, known before the generation runs so that a wrong name costs nothing.
const ExportFormat* exportFormatOf(const std::optional<std::string>& path)
{
    // Null without an error means that no export was asked for; the later checks rely on this to
    // tell a missing --export from a wrong one.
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
    // The default is returned before any check, so it is also set when nothing is exported or the
    // export is a solid.
    if (!density) {
        return kGridSize;
    }
    // This has to come before the content check below, which dereferences format.
    if (format == nullptr) {
        throw InputError(std::string("--density needs --export; ") + TeapotgenOptions::kUsage);
    }
    // Also reached without --solid, when the format's only content is a solid.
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
    // The length limit keeps std::stoul from overflowing and throwing its own exception. It counts
    // leading zeros too: "020" is read as 20, while "0020" is refused.
    const bool digitsOnly = !text.empty() && text.size() <= kLongestDensity &&
                            text.find_first_not_of("0123456789") == std::string::npos;
    // Text that is not a plain number becomes 0 and fails the range check below, which works only
    // while kMinDensity is above 0.
    const unsigned long value = digitsOnly ? std::stoul(text) : 0;
    if (value < SurfaceSampling::kMinDensity || value > SurfaceSampling::kMaxDensity) {
        throw InputError("--density must be a whole number from " + range + ", not '" + text + "'");
    }
    return static_cast<uint32_t>(value);
}

// Whether the export is the closed solid: asked for with --solid or --vessel (`option`), or the
// format's only content.
bool exportsSolid(const char* option, const ExportFormat* format)
{
    if (option != nullptr && format == nullptr) {
        throw InputError(std::string(option) + " needs --export; " + TeapotgenOptions::kUsage);
    }
    // The check above has already thrown if an option came without a format, so format is not null
    // here.
    if (option != nullptr && format->solid == SolidOffer::Never) {
        throw InputError(std::string(option) + " needs a file ending in .step, .stp, .stl or .3mf, not ." +
                         format->extension);
    }
    return format != nullptr && (option != nullptr || format->solid == SolidOffer::Always);
}

// A number of millimetres from `least` to `most`, as the option gives it.
double millimetresOf(const std::string& option, const std::string& text, double least, double most)
{
    char* end = nullptr;
    // std::strtod would skip leading blanks, so they are refused beforehand. In that case, and for
    // empty text, end stays null and marks the failure.
    const double value = text.empty() || std::isspace(static_cast<unsigned char>(text.front()))
        ? std::nan("")
        : std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "5mm" stops at 'm' and is refused, while "1e2" is read as
    // 100. The range test is negated so that "nan", for which every comparison is false, is
    // refused as well.
    if (end == nullptr || *end != '\0' || !(value >= least && value <= most)) {
        std::ostringstream range;
        range << option << " must be a number of millimetres from " << least << " to " << most << ", not '" << text
              << "'";
        throw InputError(range.str());
    }
    return value;
}

// The vessel's wall and clearance: given only for a vessel, the wall at most a tenth of the height.
void readVesselSizes(SolidOptions& options, const std::optional<std::string>& wallMm,
                     const std::optional<std::string>& clearanceMm)
{
    // The pairs hold pointers to the optionals, so *given tests whether the option was present.
    // Both are checked before either number is parsed.
    for (const auto& [option, given] : {std::pair{"--wall-mm", &wallMm}, std::pair{"--clearance-mm", &clearanceMm}}) {
        if (*given && options.kind != SolidOptions::Kind::Vessel) {
            throw InputError(std::string(option) + " needs --vessel; " + TeapotgenOptions::kUsage);
        }
    }
    // The upper limit comes from the options themselves, so their height must already be set. A
    // size not given keeps the value already in SolidOptions.
    if (wallMm) {
        options.wallMm = millimetresOf("--wall-mm", *wallMm, SolidOptions::kMinWallMm, options.maxWallMm());
    }
    if (clearanceMm) {
        options.clearanceMm = millimetresOf("--clearance-mm", *clearanceMm, SolidOptions::kMinClearanceMm,
                                            SolidOptions::kMaxClearanceMm);
    }
}

// The solid's overall height in millimetres: a number in range, given only for a solid.
double heightOf(const std::optional<std::string>& heightMm, bool solid)
{
    if (!heightMm) {
        return SolidHeight::kDefaultMm;
    }
    if (!solid) {
        throw InputError(std::string("--height-mm needs --solid or --vessel; ") + TeapotgenOptions::kUsage);
    }
    return millimetresOf("--height-mm", *heightMm, SolidHeight::kMinMm, SolidHeight::kMaxMm);
}

} // namespace

// Help and version return as soon as they are reached, so a fault in an earlier argument still
// throws, while later arguments are not looked at.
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
    // These four stay local as text, since whether they are allowed depends on options that may
    // come later on the line.
    std::optional<std::string> density;
    std::optional<std::string> heightMm;
    std::optional<std::string> wallMm;
    std::optional<std::string> clearanceMm;
    bool solidAsked = false;
    bool vesselAsked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == kHelpOption || option == kVersionOption) {
            options.question = option;
            return options;
        }
        if (option == kSolidOption || option == kVesselOption) {
            bool& asked = option == kSolidOption ? solidAsked : vesselAsked;
            if (asked) {
                throw InputError(option + " given twice; " + kUsage);
            }
            asked = true;
            continue;
        }
        // The target stays null for a name found neither here nor in the table, which marks it as
        // unknown.
        std::optional<std::string>* target = option == "--density" ? &density
            : option == "--height-mm"                                ? &heightMm
            : option == "--wall-mm"                                  ? &wallMm
            : option == "--clearance-mm"                             ? &clearanceMm
                                                                     : nullptr;
        for (const ValueOption& known : kValueOptions) {
            if (option == known.name) {
                target = &(options.*known.target);
            }
        }
        if (target == nullptr) {
            throw InputError("unknown argument '" + option + "'; " + kUsage);
        }
        // The next argument is taken as the value whatever it looks like: "--dump --solid" names a
        // directory "--solid" and does not ask for a solid.
        if (i + 1 >= argc) {
            throw InputError(option + " needs a value; " + kUsage);
        }
        // Presence is tested, not content, so an empty first value also counts as given.
        if (target->has_value()) {
            throw InputError(option + " given twice; " + kUsage);
        }
        *target = argv[++i];
    }
    if (solidAsked && vesselAsked) {
        throw InputError(std::string("--vessel and --solid exclude each other; ") + kUsage);
    }
    options.exportFormat = exportFormatOf(options.exportPath);
    options.solid = exportsSolid(vesselAsked ? kVesselOption : solidAsked ? kSolidOption : nullptr, options.exportFormat);
    // Checked before exportDensityOf, which would otherwise report the vessel as a solid.
    if (vesselAsked && density) {
        throw InputError("--density does not apply to a vessel, whose triangles follow from its height");
    }
    options.exportDensity = exportDensityOf(density, options.exportFormat, options.solid);
    options.heightMm = heightOf(heightMm, options.solid);
    options.solidOptions.kind = vesselAsked ? SolidOptions::Kind::Vessel : SolidOptions::Kind::Filled;
    // The height must be stored before readVesselSizes, which asks these options for the largest
    // wall.
    options.solidOptions.heightMm = options.heightMm;
    readVesselSizes(options.solidOptions, wallMm, clearanceMm);
    return options;
}
