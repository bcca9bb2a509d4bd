#pragma once

#include <array>

// Column-major 4x4 float matrix acting on column vectors: element [c][r] is column c, row r.
using Matrix4 = std::array<std::array<float, 4>, 4>;
