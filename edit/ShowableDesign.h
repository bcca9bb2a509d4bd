#pragma once

#include "model/DesignFile.h"
#include "model/TeapotProperties.h"

#include <string>

// The designs the editor can show: classes and modes it offers, attachment rows and scales within
// their sliders' ranges (the spout's rows within those a lower body leaves it), and row widths its
// row sliders can hold.
class ShowableDesign {
public:
    // Widths the row sliders can take at all, in model units.
    static constexpr float kWidestRow = 1000.0f;

    // Reads the design file into the record; throws DesignFile::Error naming the file and the
    // fault, and the record is then unchanged.
    static void read(const std::string& path, TeapotProperties& record);
    // Throws DesignFile::Error when the design read from the file `name` is one the editor cannot
    // show, or when the file names no field at all; `lines` (as the reader gives them) place the
    // fault of a named field.
    static void check(const TeapotProperties& design, const std::string& name, const DesignFile::FieldLines& lines);
};
