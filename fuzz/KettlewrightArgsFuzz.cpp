// kettlewright's command line on any arguments: read, then answered as the program would.
#include "app/CommandLine.h"
#include "fuzz/FuzzArguments.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const FuzzArguments arguments("kettlewright", data, size);
    const CommandLine line = CommandLine::read(arguments.argc(), arguments.argv());
    if (line.request != CommandLine::Request::Start) {
        std::ostringstream output;
        std::ostringstream error;
        line.answer(output, error);
    }
    return 0;
}
