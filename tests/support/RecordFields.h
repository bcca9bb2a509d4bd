#pragma once

#include "model/TeapotProperties.h"

#include <string>
#include <vector>

// Names of the fields (array elements numbered, as "bodyDeltas3") in which two records differ.
std::vector<std::string> differingFields(const TeapotProperties& a, const TeapotProperties& b);
