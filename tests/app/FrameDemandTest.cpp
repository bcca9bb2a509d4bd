/*
 * Runs a table of causes through FrameDemand::decide and compares the action returned for each
 * row. The rows also pin down which cause wins when two are set: an empty view, a failure or a
 * held loop turns a wish to draw into Sleep, and continuous motion outranks a single Draw.
 */
#include "app/FrameDemand.h"

#include <gtest/gtest.h>

namespace {

// What changed, and whether the loop draws once, keeps drawing or sleeps.
TEST(FrameDemand, DrawsOnlyWhenSomethingChanged)
{
    struct Case {
        const char* what;
        FrameCauses causes;
        FrameAction action;
    };
    // Starts from a default FrameCauses, so a row names just the flags it sets; generic because
    // every lambda has its own type.
    auto with = [](auto set) {
        FrameCauses causes;
        set(causes);
        return causes;
    };
    // For example, lighterShown alone gives Draw and turnKeyHeld alone DrawAndContinue; "still
    // turning" sets both and must give DrawAndContinue, or the turn would halt after one frame.
    const Case cases[] = {
        {"nothing", FrameCauses{}, FrameAction::Sleep},
        {"shape", with([](FrameCauses& c) { c.shapeChanged = true; }), FrameAction::Draw},
        {"request", with([](FrameCauses& c) { c.frameRequested = true; }), FrameAction::Draw},
        {"turn key", with([](FrameCauses& c) { c.turnKeyHeld = true; }), FrameAction::DrawAndContinue},
        {"rotate", with([](FrameCauses& c) { c.rotating = true; }), FrameAction::DrawAndContinue},
        {"drag", with([](FrameCauses& c) { c.dragHeld = true; }), FrameAction::DrawAndContinue},
        {"shape while rotating", with([](FrameCauses& c) { c.shapeChanged = c.rotating = true; }),
         FrameAction::DrawAndContinue},
        {"shape, empty view", with([](FrameCauses& c) { c.shapeChanged = c.emptyView = true; }), FrameAction::Sleep},
        {"rotate, empty view", with([](FrameCauses& c) { c.rotating = c.emptyView = true; }), FrameAction::Sleep},
        {"key after a failure", with([](FrameCauses& c) { c.turnKeyHeld = c.failed = true; }), FrameAction::Sleep},
        {"request after a failure", with([](FrameCauses& c) { c.frameRequested = c.failed = true; }),
         FrameAction::Sleep},
        {"view just stopped", with([](FrameCauses& c) { c.lighterShown = true; }), FrameAction::Draw},
        {"still turning", with([](FrameCauses& c) { c.lighterShown = c.turnKeyHeld = true; }),
         FrameAction::DrawAndContinue},
        {"stopped, empty view", with([](FrameCauses& c) { c.lighterShown = c.emptyView = true; }), FrameAction::Sleep},
        {"shape, loop held", with([](FrameCauses& c) { c.shapeChanged = c.held = true; }), FrameAction::Sleep},
    };
    for (const Case& c : cases) {
        // A mismatch doesn't stop the loop, so the remaining rows are still checked.
        EXPECT_EQ(FrameDemand::decide(c.causes), c.action) << c.what;
    }
}

} // namespace
