// The design-file reader on any bytes, both checkings: it either reads a record or throws
// DesignFile::Error, and a record it reads is written back to a text that reads to the same record.
#include "model/DesignFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void readBack(const TeapotProperties& record, DesignFile::Checking checking)
{
    const std::string text = DesignFile::format(record);
    std::istringstream stream(text);
    TeapotProperties again;
    DesignFile::parse(stream, "written", again, checking);
    if (DesignFile::format(again) != text) {
        std::abort(); // the written design reads back to another record
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const DesignFile::Checking checking : {DesignFile::Checking::Lenient, DesignFile::Checking::Strict}) {
        std::istringstream stream(text);
        TeapotProperties record;
        try {
            DesignFile::parse(stream, "input.teapot", record, checking);
        } catch (const DesignFile::Error&) {
            continue;
        }
        readBack(record, checking);
    }
    return 0;
}
