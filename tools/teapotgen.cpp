// teapotgen: runs one generation of the teapot mesh from a properties file (or the defaults),
// prints exactly the generator's console lines, optionally dumps the four mesh lists and
// optionally exports the surface in the format of the export file's extension (a mesh format at
// --density samples along each patch edge, 20 unless given) and writes the exact surface
// analysis (every sample's normal and curvatures, or the seams) as CSV. With --solid the export is
// the teapot as one closed solid (STEP, STL or 3MF, which is always one), --height-mm tall (100
// unless given) and standing on z = 0; with --vessel the hollow pot and its lid, walls --wall-mm
// thick (2) and the lid --clearance-mm (0.3) free, and the capacity printed after the console lines.
//
//   teapotgen [--properties FILE] [--dump DIR] [--export FILE [--density N | --solid [--height-mm H] |
//             --vessel [--height-mm H] [--wall-mm T] [--clearance-mm C]]] [--analysis FILE.csv] [--seams FILE.csv]
//   teapotgen --help | --version
//
// Exit status: 0 done, 2 bad input (one line on standard error, nothing written),
// 1 the generator failed (its text on standard error), 3 an export or CSV file could not be
// written or the design makes no solid (the reason on standard error; no file, and a previous one
// untouched).

#include <cmath>
#include <exception>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>

#include "export/ExportFormat.h"
#include "export/FileReplacer.h"
#include "export/SolidExporter.h"
#include "export/TeapotExporter.h"
#include "model/DesignFile.h"
#include "model/DesignGeneration.h"
#include "model/SurfaceAnalysis.h"
#include "model/TeapotProperties.h"
#include "model/Tessellation.h"
#include "tools/AnalysisCsv.h"
#include "tools/InputError.h"
#include "tools/MeshDump.h"
#include "tools/TeapotgenOptions.h"

#include "Version.h"

namespace {

constexpr int kExitGeneratorFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitExportFailed = 3;

// The answer to --help (on standard output) or --version.
void answer(const std::string& question)
{
    if (question == "--version") {
        std::cout << "teapotgen " << kVersion << std::endl;
        return;
    }
    std::cout << TeapotgenOptions::kUsage << "\n"
              << "       teapotgen --help | --version\n"
              << "Runs one generation of the teapot mesh (from the properties file, or the defaults), prints\n"
              << "the generator's console lines, and optionally dumps the mesh lists, exports the surface (a mesh\n"
              << "at --density samples along each patch edge, or the exact patches as STEP or IGES, or with\n"
              << "--solid one closed solid --height-mm tall, 100 unless given, as STEP, STL or 3MF, or with\n"
              << "--vessel the hollow pot and its lid, --wall-mm thick (2) with --clearance-mm (0.3) about the lid,\n"
              << "and its capacity printed)\n"
              << "or writes its exact analysis (every vertex's normal and curvatures, or the seams) as CSV.\n"
              << "Exit status: 0 done, 1 the generator failed, 2 bad input, 3 an export or CSV file was not written."
              << std::endl;
}

// The vessel's capacity, as a person filling it would measure it.
void printCapacity(const SolidExporter::Result& made)
{
    std::cout << "capacity: " << std::lround(made.capacityMl) << " ml, filled to " << std::fixed
              << std::setprecision(1) << made.fillHeightMm << " mm" << std::defaultfloat << std::endl;
}

// Writes the analysis files asked for; throws std::runtime_error naming the file that could not be written.
void writeAnalysisFiles(const TeapotgenOptions& options, const DesignGeneration& generation)
{
    if (!options.analysisPath && !options.seamsPath) {
        return;
    }
    const SurfaceAnalysis& analysis = generation.analysis();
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

} // namespace

int main(int argc, char** argv)
{
    try {
        const TeapotgenOptions options = TeapotgenOptions::read(argc, argv);
        if (options.question) {
            answer(*options.question);
            return 0;
        }
        TeapotProperties record;
        if (options.propertiesPath) {
            try {
                DesignFile::read(*options.propertiesPath, record);
            } catch (const DesignFile::Error& error) {
                throw InputError(error.what());
            }
        }
        if (options.dumpDirectory) {
            MeshDump::prepareDirectory(*options.dumpDirectory);
        }

        std::optional<DesignGeneration> generation;
        try {
            generation = DesignGeneration::printed(record);
        } catch (const std::exception& error) {
            std::cerr << error.what() << std::endl;
            return kExitGeneratorFailed;
        }
        const std::vector<Vertex>& patchPoints = generation->patchPoints;

        if (options.dumpDirectory) {
            MeshDump::write(*options.dumpDirectory, generation->vertexLists, generation->indexLists);
        }
        if (options.exportFormat != nullptr) {
            try {
                if (options.solid) {
                    const SolidExporter::Result made = SolidExporter::exportTo(
                        patchPoints, *options.exportFormat, options.solidOptions, *options.exportPath);
                    if (options.solidOptions.kind == SolidOptions::Kind::Vessel) {
                        printCapacity(made);
                    }
                } else {
                    TeapotExporter::exportTo(patchPoints, *options.exportFormat, options.exportDensity, *options.exportPath);
                }
            } catch (const std::runtime_error& error) {
                std::cerr << "teapotgen: " << *options.exportPath << " not written: " << error.what() << std::endl;
                return kExitExportFailed;
            }
        }
        try {
            writeAnalysisFiles(options, *generation);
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
