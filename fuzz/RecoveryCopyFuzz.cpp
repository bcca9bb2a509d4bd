// The recovery-copy reader on any bytes: it either reads a copy the editor can show or throws
// DesignFile::Error, and a copy it reads is written back to the same text of design and path.
#include "app/RecoveryCopy.h"
#include "model/DesignFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecoveryCopy copy;
    try {
        copy = RecoveryCopy::parse(text, "recovery.teapot");
    } catch (const DesignFile::Error&) {
        return 0;
    }
    const RecoveryCopy again = RecoveryCopy::parse(RecoveryCopy::format(*copy.design, copy.designPath), "written");
    if (again.designPath != copy.designPath || DesignFile::format(*again.design) != DesignFile::format(*copy.design)) {
        std::abort(); // the written copy reads back to another one
    }
    return 0;
}
