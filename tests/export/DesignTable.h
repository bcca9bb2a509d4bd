#pragma once

#include "model/TeapotProperties.h"
#include "model/Vertex.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The designs the solid and vessel exports are read back for: the default, each body class and
// mode the New Teapot dialog offers, heightScale and the handle and spout sliders at both ends,
// and the designs kept in tests/designs, made with the controls.
struct Design {
    std::string name;
    std::function<void(TeapotProperties&)> change;
    double heightMm;
};

// Named in the test's output by its name alone.
void PrintTo(const Design& design, std::ostream* out);

// A design kept in tests/designs.
std::function<void(TeapotProperties&)> designFile(const std::string& name);

// The table at the default height, and the design's 448 patch points.
std::vector<Design> designTable();
std::vector<Vertex> patchPointsOf(const Design& design);
