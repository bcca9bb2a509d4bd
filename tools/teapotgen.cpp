// teapotgen: runs one generation of the teapot mesh from a properties file (or the defaults),
// prints exactly the generator's console lines and optionally dumps the four mesh lists.
//
//   teapotgen [--properties FILE] [--dump DIR]
//
// Exit status: 0 done, 2 bad input (one line on standard error, nothing written),
// 1 the generator failed (its text on standard error).

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "model/DesignFile.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"
#include "tools/InputError.h"
#include "tools/MeshDump.h"

namespace {

constexpr int kExitGeneratorFailed = 1;
constexpr int kExitBadInput = 2;
constexpr const char* kUsage = "usage: teapotgen [--properties FILE] [--dump DIR]";

struct Options {
    std::optional<std::string> propertiesPath;
    std::optional<std::string> dumpDirectory;
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        std::optional<std::string>* target = nullptr;
        if (option == "--properties") {
            target = &options.propertiesPath;
        } else if (option == "--dump") {
            target = &options.dumpDirectory;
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

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseOptions(argc, argv);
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
        try {
            generateTeapotMesh(vertexLists, indexLists);
        } catch (const std::exception& error) {
            std::cerr << error.what() << std::endl;
            return kExitGeneratorFailed;
        }

        if (options.dumpDirectory) {
            MeshDump::write(*options.dumpDirectory, vertexLists, indexLists);
        }
    } catch (const InputError& error) {
        std::cerr << "teapotgen: " << error.what() << std::endl;
        return kExitBadInput;
    }
    return 0;
}
