#pragma once

#include "export/SolidOptions.h"

#include <cstdint>
#include <optional>
#include <string>

struct ExportFormat;

// What teapotgen's command line asks for, checked whole before anything is generated or written.
struct TeapotgenOptions {
    static constexpr const char* kUsage = "usage: teapotgen [--properties FILE] [--dump DIR] "
                                          "[--export FILE [--density N | --solid [--height-mm H] | "
                                          "--vessel [--height-mm H] [--wall-mm T] [--clearance-mm C]]] "
                                          "[--analysis FILE.csv] [--seams FILE.csv]";

    // Throws InputError naming the argument at fault and showing the usage where it helps.
    static TeapotgenOptions read(int argc, const char* const* argv);

    // --help or --version: answered instead of a run, and nothing else is checked.
    std::optional<std::string> question;
    std::optional<std::string> propertiesPath;
    std::optional<std::string> dumpDirectory;
    std::optional<std::string> exportPath;
    std::optional<std::string> analysisPath;
    std::optional<std::string> seamsPath;
    // The format of the export file, null without one.
    const ExportFormat* exportFormat = nullptr;
    // Samples along each patch edge of a mesh export.
    uint32_t exportDensity = 0;
    // Whether the export is the closed solid (filled, or the vessel), and its sizes in millimetres.
    bool solid = false;
    double heightMm = 0.0;
    SolidOptions solidOptions;
};
