#pragma once

#include "model/TeapotProperties.h"

#include <string>

// The designs the editor can show: a design file the strict reading accepts, whose row widths its
// row sliders can also hold.
class ShowableDesign {
public:
    // Widths the row sliders can take at all, in model units.
    static constexpr float kWidestRow = 1000.0f;

    // Reads the design file into the record; throws DesignFile::Error naming the file and the
    // fault, and the record is then unchanged.
    static void read(const std::string& path, TeapotProperties& record);
    // Throws DesignFile::Error when a shown row's width lies outside its slider's range; `name`
    // stands for the design in the message.
    static void check(const TeapotProperties& design, const std::string& name);
};
