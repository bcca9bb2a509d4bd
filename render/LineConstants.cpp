/*
 * Scales the normalised span to one pixel: 800 by 400 gives 0.0025 by 0.005.
 */
#include "render/LineConstants.h"

LineConstants LineConstants::of(uint32_t width, uint32_t height)
{
    return {{2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height)}};
}
