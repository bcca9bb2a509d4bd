/*
 * Defines the one list that the header declares for other code.
 */
#include "app/ValidationLayers.h"

const std::vector<const char*> validationLayers{"VK_LAYER_LUNARG_standard_validation"};
