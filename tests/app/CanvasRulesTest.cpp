#include "app/WxCustomCanvas.h"
#include "edit/OrbitCamera.h"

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
        EXPECT_EQ(static_cast<int>(ViewController::turnDirection(c.keys)), c.code)
            << c.keys.control << c.keys.up << c.keys.down << c.keys.right << c.keys.left;
    }
}

// The view turns at 90 degrees a second whatever the frame time: the clock is read at its full
// resolution, so frames far shorter than a millisecond still add up.
TEST(CanvasRules, TurnRateHoldsAtEveryFrameTime)
{
    constexpr int64_t kSecond = 1000000000;
    const int64_t start = 5000 * kSecond;
    for (const int64_t frameNanos : {int64_t{500000}, int64_t{1000000}, int64_t{1900000}, int64_t{16000000},
                                     int64_t{100000000}}) {
        const int64_t frames = kSecond / frameNanos;
        int64_t lastFrame = start;
        OrbitCamera camera;
        for (int64_t frame = 1; frame <= frames; ++frame) {
            const float seconds = WxCustomCanvas::frameSeconds(lastFrame, start + frame * frameNanos);
            camera.turn(OrbitCamera::kTurnRate * seconds, TurnDirection::NoTurn, true);
        }
        const double elapsed = static_cast<double>(frames * frameNanos) / kSecond;
        EXPECT_NEAR(camera.rotationY, 90.0 * elapsed, 0.02) << frameNanos << " ns frames";
        EXPECT_EQ(camera.rotationZ, 0.0f);
        EXPECT_EQ(lastFrame, start + frames * frameNanos);
    }
}

} // namespace
