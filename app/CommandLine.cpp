/*
 * Turns the arguments into one request and, for each request but Start, prints its answer and
 * gives the exit code. Arguments are read from left to right and the first one that settles the
 * matter ends the reading: `--help` after a single file name still gives help, but after an
 * unknown option it is never reached. The request has to be tested before `answer` is called,
 * which has no branch for Start.
 */
#include "app/CommandLine.h"

#include "Version.h"

#include <ostream>

namespace {

constexpr const char* kHelpOption = "--help";
constexpr const char* kVersionOption = "--version";
constexpr const char* kDescription = "Shape a teapot of 28 Bezier patches, see it drawn live, and export it.\n"
                                     "\n"
                                     "  FILE       a design (.teapot) to start with\n"
                                     "  --help     show this help and exit\n"
                                     "  --version  show the version and exit\n";

// An empty argument is no option either, so it is taken as the design's name.
bool isOption(const std::string& argument)
{
    // A lone "-" is a file name, as for most programs.
    return argument.size() > 1 && argument[0] == '-';
}

CommandLine refusal(const std::string& what)
{
    CommandLine line;
    line.request = CommandLine::Request::Misuse;
    line.misuse = what;
    return line;
}

} // namespace

CommandLine CommandLine::read(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == kHelpOption) {
            line.request = Request::Help;
            return line;
        }
        if (argument == kVersionOption) {
            line.request = Request::Version;
            return line;
        }
        if (isOption(argument)) {
            return refusal("unknown option '" + argument + "'");
        }
        // Tests whether a path is present, not what it says. With `a.teapot b.teapot` the second
        // is refused, and the refusal is a fresh line that carries no design path.
        if (line.designPath) {
            return refusal("one design at most");
        }
        line.designPath = argument;
    }
    return line;
}

int CommandLine::answer(std::ostream& output, std::ostream& error) const
{
    if (request == Request::Help) {
        output << kUsage << "\n" << kDescription << std::flush;
        return 0;
    }
    if (request == Request::Version) {
        output << "kettlewright " << kVersion << std::endl;
        return 0;
    }
    error << "kettlewright: " << misuse << "\n" << kUsage << std::endl;
    return kExitMisuse;
}
