#pragma once

#include <vector>

// Layer names handed to the Renderer. It holds them without enabling them: validation is
// switched on from outside the program (VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation).
extern const std::vector<const char*> validationLayers;
