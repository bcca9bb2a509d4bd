#pragma once

// The heights a solid export takes, in millimetres: apart from the exporter, so that readers of a
// command line check them without linking OpenCASCADE.
struct SolidHeight {
    static constexpr double kDefaultMm = 100.0;
    static constexpr double kMinMm = 1.0;
    static constexpr double kMaxMm = 10000.0;
};
