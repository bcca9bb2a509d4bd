#pragma once

#include <cstdint>
#include <iosfwd>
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

    enum class Checking {
        // Every record the type can hold (finite numbers): for testing tools.
        Lenient,
        // Only designs the editor can show: classes and modes 0..2, attachment rows and scales
        // within their sliders' ranges, and at least one field named.
        Strict,
    };

    static constexpr std::size_t kLongestLine = 4096;
    static constexpr const char* kExtension = ".teapot";

    // Reads the file into a record that starts with the defaults; `record` changes only when the
    // whole file is good. Throws Error.
    static void read(const std::string& path, TeapotProperties& record, Checking checking);
    // The same for text from a stream; `name` stands for the file in messages.
    static void parse(std::istream& text, const std::string& name, TeapotProperties& record, Checking checking);

    // Every field, floats with the fewest digits that read back to the same bits.
    static std::string format(const TeapotProperties& record);
    // One value as format writes it.
    static std::string valueText(float value);
};
