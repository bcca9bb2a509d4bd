#pragma once

#include "model/Matrix4.h"

#include <cstddef>

// The vertex shader's uniform block at set 0, binding 0.
struct UniformBlock {
    Matrix4 model;
    Matrix4 view;
    Matrix4 proj;
};

static_assert(sizeof(UniformBlock) == 192, "UniformBlock is three packed 4x4 float matrices");
static_assert(offsetof(UniformBlock, view) == 64 && offsetof(UniformBlock, proj) == 128,
              "UniformBlock matrices sit at 0, 64 and 128");
