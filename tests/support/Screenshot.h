#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of the X screen as 8-bit RGB, taken with ImageMagick's import.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // Empty (width 0) when the capture failed.
    static Screenshot capture(int x, int y, int width, int height);

    // Counts the pixels for which the predicate on (r, g, b) holds.
    template <typename Predicate>
    int count(Predicate predicate) const
    {
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            n += predicate(rgb[i], rgb[i + 1], rgb[i + 2]) ? 1 : 0;
        }
        return n;
    }
};
