// The design-file reader on any bytes, then the editor's check of what it read: each either takes
// the design or throws DesignFile::Error, and a record the reader reads is written back to a text
// that reads to the same record.
#include "edit/ShowableDesign.h"
#include "model/DesignFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void readBack(const TeapotProperties& record)
{
    const std::string text = DesignFile::format(record);
    std::istringstream stream(text);
    TeapotProperties again;
    DesignFile::parse(stream, "written", again);
    if (DesignFile::format(again) != text) {
        std::abort(); // the written design reads back to another record
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    TeapotProperties record;
    DesignFile::FieldLines lines;
    try {
        lines = DesignFile::parse(stream, "input.teapot", record);
    } catch (const DesignFile::Error&) {
        return 0;
    }
    readBack(record);
    try {
        ShowableDesign::check(record, "input.teapot", lines);
    } catch (const DesignFile::Error&) {
        // A design the editor cannot show: a refusal, not a fault.
    }
    return 0;
}
