// teapotgen's command line on any arguments: it is either read whole or refused with an InputError.
#include "fuzz/FuzzArguments.h"
#include "tools/InputError.h"
#include "tools/TeapotgenOptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const FuzzArguments arguments("teapotgen", data, size);
    try {
        TeapotgenOptions::read(arguments.argc(), arguments.argv());
    } catch (const InputError&) {
    }
    return 0;
}
