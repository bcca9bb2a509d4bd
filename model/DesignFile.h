#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>

#include "model/TeapotProperties.h"

// A teapot design as text (".teapot"): one line `name = value ...` per field of TeapotProperties,
// all elements of an array separated by blanks, booleans as true/false or 1/0. Blank lines and
// text from '#' to the end of a line are skipped; fields not named keep their defaults.
class DesignFile {
public:
    // A design that cannot be used; the text names the file, the line and the fault.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The line on which the file names each field it names.
    using FieldLines = std::map<std::string, int>;

    static constexpr std::size_t kLongestLine = 4096;
    static constexpr const char* kExtension = ".teapot";

    // Reads the file into a record that starts with the defaults; `record` changes only when the
    // whole file is good. The file's own format is checked, and its numbers, which may be any
    // finite value of their type: whether the editor can show the design is not. Throws Error.
    static FieldLines read(const std::string& path, TeapotProperties& record);
    // The same for text from a stream; `name` stands for the file in messages.
    static FieldLines parse(std::istream& text, const std::string& name, TeapotProperties& record);

    // The error of a fault of the design `name`: "name:line: fault", or "name: fault" without a
    // line (0), with the name's control bytes escaped.
    static Error refusal(const std::string& name, int line, const std::string& fault);

    // Every field, floats with the fewest digits that read back to the same bits.
    static std::string format(const TeapotProperties& record);
    // One value as format writes it.
    static std::string valueText(float value);
};
