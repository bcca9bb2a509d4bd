#include "tests/support/ValidationLog.h"
#include "tests/support/ValidationProbe.h"

#include <gtest/gtest.h>

namespace {

// Every test on the real stack requires this one (a ctest fixture): without a working layer, their
// "no validation message" would hold for any program.
TEST(Validation, LayerLoadsAndItsMessagesReachTheLog)
{
    const ValidationLog log(makeTemporaryDirectory());
    log.applyToThisProcess();
    EXPECT_EQ(ValidationProbe::check(log), "");
}

} // namespace
