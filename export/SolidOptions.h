#pragma once

#include "export/SolidHeight.h"

#include <string>

// What a solid export makes: the teapot filled, or the vessel (a hollow pot and its lid); its
// height, and the vessel's wall and the clearance between its lid and the pot, all in millimetres.
// Apart from the exporter, so that readers of a command line or a dialog check it without linking
// OpenCASCADE.
struct SolidOptions {
    enum class Kind { Filled, Vessel };

    static constexpr double kDefaultWallMm = 2.0;
    static constexpr double kMinWallMm = 0.4;
    // The wall may be at most this share of the height.
    static constexpr double kMaxWallPerHeight = 0.1;
    static constexpr double kDefaultClearanceMm = 0.3;
    static constexpr double kMinClearanceMm = 0.0;
    static constexpr double kMaxClearanceMm = 2.0;

    Kind kind = Kind::Filled;
    double heightMm = SolidHeight::kDefaultMm;
    double wallMm = kDefaultWallMm;
    double clearanceMm = kDefaultClearanceMm;

    double maxWallMm() const { return heightMm * kMaxWallPerHeight; }

    // What is out of range, as a sentence with the range; empty when all is in range.
    std::string fault() const;
};
