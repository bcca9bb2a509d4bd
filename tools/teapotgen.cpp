// teapotgen: runs one generation of the teapot mesh from a properties file (or the defaults),
// prints exactly the generator's console lines, optionally dumps the four mesh lists and
// optionally exports the surface in the format of the export file's extension (a mesh format at
// --density samples along each patch edge, 20 unless given) and writes the exact surface
// analysis (every sample's normal and curvatures, or the seams) as CSV. With --solid the export is
// the teapot as one closed solid (STEP, STL or 3MF, which is always one), --height-mm tall (100
// unless given) and standing on z = 0.
//
//   teapotgen [--properties FILE] [--dump DIR] [--export FILE [--density N | --solid [--height-mm H]]]
//             [--analysis FILE.csv] [--seams FILE.csv]
//   teapotgen --help | --version
//
// Exit status: 0 done, 2 bad input (one line on standard error, nothing written),
// 1 the generator failed (its text on standard error), 3 an export or CSV file could not be
// written or the design makes no solid (the reason on standard error; no file, and a previous one
// untouched).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "export/ExportFormat.h"
#include "export/FileReplacer.h"
#include "export/SolidExporter.h"
#include "export/TeapotExporter.h"
#include "model/DesignFile.h"
#include "model/SurfaceSampling.h"
#include "model/TeapotMeshGenerator.h"
#include "model/SurfaceAnalysis.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"
#include "tools/AnalysisCsv.h"
#include "tools/InputError.h"
#include "tools/MeshDump.h"

#include "Version.h"

namespace {

constexpr int kExitGeneratorFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitExportFailed = 3;
constexpr const char* kUsage = "usage: teapotgen [--properties FILE] [--dump DIR] "
                                "[--export FILE [--density N | --solid [--height-mm H]]] "
                                "[--analysis FILE.csv] [--seams FILE.csv]";
constexpr const char* kSolidOption = "--solid";
constexpr const char* kHelpOption = "--help";
constexpr const char* kVersionOption = "--version";

struct Options {
    // --help or --version: answered instead of a run.
    std::optional<std::string> question;
    std::optional<std::string> propertiesPath;
    std::optional<std::string> dumpDirectory;
    std::optional<std::string> exportPath;
    std::optional<std::string> analysisPath;
    std::optional<std::string> seamsPath;
    std::optional<std::string> density;
    bool solid = false;
    std::optional<std::string> heightMm;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        std::optional<std::string>* target = nullptr;
        if (option == kHelpOption || option == kVersionOption) {
            options.question = option;
            return options;
        }
        if (option == kSolidOption) {
            if (options.solid) {
                throw InputError(option + " given twice; " + kUsage);
            }
            options.solid = true;
            continue;
        }
        if (option == "--properties") {
            target = &options.propertiesPath;
        } else if (option == "--dump") {
            target = &options.dumpDirectory;
        } else if (option == "--export") {
            target = &options.exportPath;
        } else if (option == "--analysis") {
            target = &options.analysisPath;
        } else if (option == "--seams") {
            target = &options.seamsPath;
        } else if (option == "--density") {
            target = &options.density;
        } else if (option == "--height-mm") {
            target = &options.heightMm;
        } else {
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
    return options;
}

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

// The answer to --help (on standard output) or --version.
void answer(const std::string& question)
{
    if (question == kVersionOption) {
        std::cout << "teapotgen " << kVersion << std::endl;
        return;
    }
    std::cout << kUsage << "\n"
              << "       teapotgen --help | --version\n"
              << "Runs one generation of the teapot mesh (from the properties file, or the defaults), prints\n"
              << "the generator's console lines, and optionally dumps the mesh lists, exports the surface (a mesh\n"
              << "at --density samples along each patch edge, or the exact patches as STEP or IGES, or with\n"
              << "--solid one closed solid --height-mm tall, 100 unless given, as STEP, STL or 3MF)\n"
              << "or writes its exact analysis (every vertex's normal and curvatures, or the seams) as CSV.\n"
              << "Exit status: 0 done, 1 the generator failed, 2 bad input, 3 an export or CSV file was not written."
              << std::endl;
}

// Writes the analysis files asked for; throws std::runtime_error naming the file that could not be written.
void writeAnalysisFiles(const Options& options, const std::vector<Vertex>& patchPoints)
{
    if (!options.analysisPath && !options.seamsPath) {
        return;
    }
    const SurfaceAnalysis analysis = SurfaceAnalysis::analyse(patchPoints);
    const auto write = [](const std::string& path, const std::string& text) {
        try {
            FileReplacer::replaceContents(path, text.data(), text.size());
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(path + " not written: " + error.what());
        }
    };
    if (options.analysisPath) {
        write(*options.analysisPath, AnalysisCsv::samples(analysis));
    }
    if (options.seamsPath) {
        write(*options.seamsPath, AnalysisCsv::seams(analysis.seams));
    }
}

// The samples along each patch edge of a mesh export: a whole number in range, given only for a
// mesh format.
uint32_t exportDensityOf(const Options& options, const ExportFormat* format)
{
    if (!options.density) {
        return kGridSize;
    }
    if (format == nullptr) {
        throw InputError(std::string("--density needs --export; ") + kUsage);
    }
    if (options.solid || format->solid == SolidOffer::Always) {
        throw InputError("--density does not apply to a solid, whose triangles follow from its height");
    }
    if (format->content != ExportContent::Mesh) {
        throw InputError(std::string("--density does not apply to .") + format->extension +
                         ", which carries the exact surfaces");
    }
    const std::string& text = *options.density;
    const std::string range = std::to_string(SurfaceSampling::kMinDensity) + " to " +
                              std::to_string(SurfaceSampling::kMaxDensity);
    const bool digitsOnly = !text.empty() && text.size() <= 3 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long density = digitsOnly ? std::stoul(text) : 0;
    if (density < SurfaceSampling::kMinDensity || density > SurfaceSampling::kMaxDensity) {
        throw InputError("--density must be a whole number from " + range + ", not '" + text + "'");
    }
    return static_cast<uint32_t>(density);
}

// Whether the export is the closed solid: asked for with --solid, or the format's only content.
bool exportsSolid(const Options& options, const ExportFormat* format)
{
    if (options.solid && format == nullptr) {
        throw InputError(std::string("--solid needs --export; ") + kUsage);
    }
    if (options.solid && format->solid == SolidOffer::Never) {
        throw InputError(std::string("--solid needs a file ending in .step, .stp, .stl or .3mf, not .") +
                         format->extension);
    }
    return format != nullptr && (options.solid || format->solid == SolidOffer::Always);
}

// The solid's overall height in millimetres: a number in range, given only for a solid.
double heightOf(const Options& options, bool solid)
{
    if (!options.heightMm) {
        return SolidExporter::kDefaultHeightMm;
    }
    if (!solid) {
        throw InputError(std::string("--height-mm needs --solid; ") + kUsage);
    }
    const std::string& text = *options.heightMm;
    char* end = nullptr;
    const double height = text.empty() || std::isspace(static_cast<unsigned char>(text.front()))
        ? std::nan("")
        : std::strtod(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !(height >= SolidExporter::kMinHeightMm && height <= SolidExporter::kMaxHeightMm)) {
        throw InputError("--height-mm must be a number of millimetres from 1 to 10000, not '" + text + "'");
    }
    return height;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseOptions(argc, argv);
        if (options.question) {
            answer(*options.question);
            return 0;
        }
        const ExportFormat* exportFormat = exportFormatOf(options.exportPath);
        const uint32_t density = exportDensityOf(options, exportFormat);
        const bool solid = exportsSolid(options, exportFormat);
        const double heightMm = heightOf(options, solid);
        if (options.propertiesPath) {
            TeapotProperties record;
            try {
                DesignFile::read(*options.propertiesPath, record, DesignFile::Checking::Lenient);
            } catch (const DesignFile::Error& error) {
                throw InputError(error.what());
            }
            TeapotProperties::instance()->copyFrom(record);
        }
        if (options.dumpDirectory) {
            MeshDump::prepareDirectory(*options.dumpDirectory);
        }

        VertexLists vertexLists;
        IndexLists indexLists;
        std::vector<Vertex> patchPoints;
        try {
            generateTeapotMesh(vertexLists, indexLists, patchPoints);
        } catch (const std::exception& error) {
            std::cerr << error.what() << std::endl;
            return kExitGeneratorFailed;
        }

        if (options.dumpDirectory) {
            MeshDump::write(*options.dumpDirectory, vertexLists, indexLists);
        }
        if (exportFormat != nullptr) {
            try {
                if (solid) {
                    SolidExporter::exportTo(patchPoints, *exportFormat, heightMm, *options.exportPath);
                } else {
                    TeapotExporter::exportTo(patchPoints, *exportFormat, density, *options.exportPath);
                }
            } catch (const std::runtime_error& error) {
                std::cerr << "teapotgen: " << *options.exportPath << " not written: " << error.what() << std::endl;
                return kExitExportFailed;
            }
        }
        try {
            writeAnalysisFiles(options, patchPoints);
        } catch (const std::runtime_error& error) {
            std::cerr << "teapotgen: " << error.what() << std::endl;
            return kExitExportFailed;
        }
    } catch (const InputError& error) {
        std::cerr << "teapotgen: " << error.what() << std::endl;
        return kExitBadInput;
    }
    return 0;
}
