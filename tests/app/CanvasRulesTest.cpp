#include "app/WxCustomCanvas.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasRules, DirectionCodes)
{
    struct Case {
        ArrowKeys keys;
        int code;
    };
    const Case cases[] = {
        {{false, true, false, false, false}, 4}, // an arrow without Control
        {{true, false, false, false, false}, 4}, // Control alone
        {{true, false, false, false, true}, 0},
        {{true, false, false, true, false}, 1},
        {{true, true, false, false, false}, 2},
        {{true, false, true, false, false}, 3},
        {{true, true, false, true, false}, 2},  // Up wins over Right
        {{true, true, true, false, false}, 2},  // Up wins over Down
        {{true, false, true, true, true}, 3},   // Down wins over Right and Left
        {{true, false, false, true, true}, 1},  // Right wins over Left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WxCustomCanvas::directionCode(c.keys), c.code)
            << c.keys.control << c.keys.up << c.keys.down << c.keys.right << c.keys.left;
    }
}

TEST(CanvasRules, FrameTimeInWholeMilliseconds)
{
    constexpr int64_t ms = 1000000;
    const int64_t start = 5000 * ms;
    struct Case {
        int64_t lastFrame;
        int64_t now;
        float seconds;
        int64_t lastFrameAfter;
    };
    const Case cases[] = {
        {start, start + 16 * ms + 900000, 0.016f, start + 16 * ms + 900000},   // first frame: from the start
        {start + 900000, start + 20 * ms, 0.020f, start + 20 * ms},            // previous frame under 1 ms after start
        {start + 40 * ms, start + 45 * ms + 999999, 0.005f, start + 45 * ms + 999999},
        {start + 40 * ms, start + 40 * ms + 500000, 0.0f, start + 40 * ms + 500000},
    };
    for (const Case& c : cases) {
        int64_t lastFrame = c.lastFrame;
        EXPECT_FLOAT_EQ(WxCustomCanvas::frameSeconds(start, lastFrame, c.now), c.seconds);
        EXPECT_EQ(lastFrame, c.lastFrameAfter);
    }
}

} // namespace
