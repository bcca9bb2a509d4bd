#pragma once

#include <iosfwd>
#include <optional>
#include <string>

// What `kettlewright [--help | --version | FILE]` asks for, read before anything else starts.
class CommandLine {
public:
    enum class Request { Start, Help, Version, Misuse };

    static CommandLine read(int argc, const char* const* argv);

    // Answers every request but Start: help and version on standard output (exit code 0), a misuse
    // and the usage on standard error (exit code 2). Returns the exit code.
    int answer(std::ostream& output, std::ostream& error) const;

    static constexpr const char* kUsage = "usage: kettlewright [--help | --version | FILE]";
    static constexpr int kExitMisuse = 2;

    Request request = Request::Start;
    // The design to start with, when one is named.
    std::optional<std::string> designPath;
    // What was wrong, for a misuse.
    std::string misuse;
};
