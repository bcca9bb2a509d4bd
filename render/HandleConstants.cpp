/*
 * Turns half a pixel size into normalised units: 3.5 x 2 / 700 = 7 / 700 = 0.01.
 */
#include "render/HandleConstants.h"

HandleConstants HandleConstants::of(uint32_t width, uint32_t height)
{
    return {{kSidePixels / static_cast<float>(width), kSidePixels / static_cast<float>(height)}};
}
