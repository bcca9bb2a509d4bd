#pragma once

#include <string>
#include <vector>

// The program's run-time files (shaders, texture), given by paths relative to where it runs: looked
// for in the working directory first, then next to the executable (the build's run directory), then
// in ../share/kettlewright beside it (an installed program), so that the program starts from any
// folder. What the program writes (Teapot.dae) still goes to the working directory.
class RunFiles {
public:
    // The places tried for `relative`, in order.
    static std::vector<std::string> candidates(const std::string& relative);

    // The first candidate that exists as a regular file; throws std::runtime_error with `failure`
    // followed by every path tried when there is none.
    static std::string find(const std::string& relative, const std::string& failure);

    // The whole file found for `relative`; a failure (none found, unreadable, short read) throws
    // std::runtime_error with `failure` followed by the path(s) and the reason.
    static std::vector<char> read(const std::string& relative, const std::string& failure);

    // The folder of the running executable (/proc/self/exe), or "" when it cannot be read.
    static std::string executableDirectory();
};
