/*
 * Checks a solid export's options and words the first one out of range.
 */
#include "export/SolidOptions.h"

#include <sstream>

namespace {

bool within(double value, double least, double most)
{
    // Both ends count as inside; NaN does not.
    return value >= least && value <= most;
}

} // namespace

std::string SolidOptions::fault() const
{
    std::ostringstream text;
    // The height comes first because the wall's limit is derived from it: 100 mm allows 10 mm.
    // Wall and clearance are ignored for a filled solid.
    if (!within(heightMm, SolidHeight::kMinMm, SolidHeight::kMaxMm)) {
        text << "the height must be from " << SolidHeight::kMinMm << " to " << SolidHeight::kMaxMm << " mm";
    } else if (kind == Kind::Vessel && !within(wallMm, kMinWallMm, maxWallMm())) {
        text << "the wall must be from " << kMinWallMm << " to " << maxWallMm() << " mm (a tenth of the height)";
    } else if (kind == Kind::Vessel && !within(clearanceMm, kMinClearanceMm, kMaxClearanceMm)) {
        text << "the clearance must be from " << kMinClearanceMm << " to " << kMaxClearanceMm << " mm";
    }
    return text.str();
}
