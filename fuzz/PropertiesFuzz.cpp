// teapotgen's properties file on any bytes: the design file's reading, which takes any record the type
// can hold, then, for a record it reads, the generation that teapotgen runs on it, which either builds
// the mesh or throws.
#include "model/DesignFile.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    TeapotProperties record;
    try {
        DesignFile::parse(stream, "input.properties", record);
    } catch (const DesignFile::Error&) {
        return 0;
    }
    TeapotProperties::instance()->copyFrom(record);
    try {
        generateSilently();
    } catch (const std::exception&) {
        // teapotgen reports the generator's failure and exits 1: a refusal, not a fault.
    }
    return 0;
}
