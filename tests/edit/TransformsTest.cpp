/*
 * Checks the orbit camera's turning rule and its model, view and projection matrices against
 * values worked out by hand. The turning tests feed steps and directions to a camera and read back
 * its two angles. The matrix tests build a set for given angles and a view size, send single
 * vectors through one matrix with the helpers below and compare component by component.
 */
#include "edit/OrbitCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The matrix is indexed column first, so m[3] holds the translation: a vector with w 0 is a
// direction and only turns, while one with w 1 is a point and also moves.
std::array<float, 4> apply(const Matrix4& m, const std::array<float, 4>& v)
{
    std::array<float, 4> out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r] += m[c][r] * v[c];
        }
    }
    return out;
}

void expectNear(const std::array<float, 4>& actual, const std::array<float, 4>& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
    }
}

// The view turns at 90 degrees per second whatever the frame time, also below a degree per frame.
TEST(TurnRule, NinetyDegreesPerSecondAtEveryFrameTime)
{
    struct Case {
        int milliseconds;
        int frames;
    };
    // 1000 frames of 1 ms and 200 of 5 ms make one second, so 90 degrees; 125 of 16 ms make two,
    // so 180. Staying below 360 keeps wrapping out of the result. A 1 ms step is 0.09 degrees,
    // which rounding to whole degrees would lose.
    const Case cases[] = {{1, 1000}, {5, 200}, {16, 125}};
    for (const Case& c : cases) {
        const float seconds = static_cast<float>(c.milliseconds) / 1000.0f;
        const float expected = 90.0f * seconds * static_cast<float>(c.frames);
        struct Direction {
            TurnDirection direction;
            float sign;
            bool turnsY;
        };
        for (const Direction& d :
             {Direction{TurnDirection::Right, 1.0f, true}, Direction{TurnDirection::Left, -1.0f, true},
              Direction{TurnDirection::Up, 1.0f, false}, Direction{TurnDirection::Down, -1.0f, false}}) {
            OrbitCamera camera;
            for (int frame = 0; frame < c.frames; ++frame) {
                camera.turn(OrbitCamera::kTurnRate * seconds, d.direction, false);
            }
            const float turned = d.turnsY ? camera.rotationY : camera.rotationZ;
            const float untouched = d.turnsY ? camera.rotationZ : camera.rotationY;
            // Up to 1000 rounded additions pile up in the angle, hence the wide tolerance; the
            // other angle must stay exactly zero.
            EXPECT_NEAR(turned, d.sign * expected, 0.05f)
                << c.milliseconds << " ms, code " << static_cast<int>(d.direction);
            EXPECT_EQ(untouched, 0.0f);
        }
    }
}

TEST(TurnRule, AnglesWrapIntoAnOpenFullTurn)
{
    struct Case {
        float angle, step, expected;
    };
    // The sign survives the wrap: 350 + 20 gives 10, -350 - 20 gives -10, and 10 - 20 stays -10
    // instead of becoming 350. Exactly 360 becomes 0.
    const Case cases[] = {
        {350.0f, 20.0f, 10.0f}, {-350.0f, -20.0f, -10.0f}, {359.0f, 1.0f, 0.0f},
        {10.0f, -20.0f, -10.0f}, {0.0f, 1.44f, 1.44f},     {-10.0f, 20.0f, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(OrbitCamera::turnAngle(c.angle, c.step), c.expected, 1e-4f) << c.angle << " + " << c.step;
    }
}

TEST(TurnRule, NoKeyTurnsOnlyWhenRotateIsOn)
{
    OrbitCamera camera{12.5f, 3.0f};
    camera.turn(1.44f, TurnDirection::NoTurn, false);
    EXPECT_EQ(camera.rotationY, 12.5f);
    camera.turn(1.44f, TurnDirection::NoTurn, true);
    EXPECT_FLOAT_EQ(camera.rotationY, 13.94f);
    EXPECT_EQ(camera.rotationZ, 3.0f);
}

TEST(Transforms, ModelStandsTheZUpDataUprightThenTurns)
{
    // Standing upright takes model (x, y, z) to (x, z, -y); the turns are applied after that.
    const ViewMatrices still = OrbitCamera{0.0f, 0.0f}.matrices(800, 600);
    expectNear(apply(still.model, {0, 0, 1, 0}), {0, 1, 0, 0}); // model up is view up
    expectNear(apply(still.model, {0, 1, 0, 0}), {0, 0, -1, 0});
    expectNear(apply(still.model, {1, 0, 0, 0}), {1, 0, 0, 0});

    const ViewMatrices turnedY = OrbitCamera{90.0f, 0.0f}.matrices(800, 600);
    expectNear(apply(turnedY.model, {1, 0, 0, 0}), {0, 0, -1, 0});
    expectNear(apply(turnedY.model, {0, 0, 1, 0}), {0, 1, 0, 0}); // spinning keeps up up

    const ViewMatrices turnedZ = OrbitCamera{0.0f, 90.0f}.matrices(800, 600);
    expectNear(apply(turnedZ.model, {0, 0, 1, 0}), {-1, 0, 0, 0}); // tilting about z
}

TEST(Transforms, ViewLooksFromTheEyeAtTheOrigin)
{
    const ViewMatrices block = OrbitCamera().matrices(800, 600);
    expectNear(apply(block.view, {10, 10, 10, 1}), {0, 0, 0, 1}, 1e-4f);
    expectNear(apply(block.view, {0, 0, 0, 1}), {0, 0, -std::sqrt(300.0f), 1}, 1e-4f);
    // The eye looks down from the diagonal, so world up leans towards the viewer and gets a
    // positive z part.
    expectNear(apply(block.view, {0, 1, 0, 0}), {0, std::sqrt(2.0f / 3.0f), std::sqrt(1.0f / 3.0f), 0}, 1e-5f);
}

TEST(Transforms, ProjectionFollowsTheExtentsAspect)
{
    const ViewMatrices wide = OrbitCamera().matrices(1000, 500);
    const Matrix4& p = wide.proj;
    // The extent is twice as wide as high, so x is scaled half as much as y.
    EXPECT_NEAR(std::fabs(p[0][0]), std::fabs(p[1][1]) / 2.0f, 1e-6f);
    EXPECT_LT(p[1][1], 0.0f); // clip-space y points down
    EXPECT_NEAR(p[1][1], -1.0f / std::tan(0.7853982f / 2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(p[2][2], 100.0f / (0.1f - 100.0f));
    EXPECT_FLOAT_EQ(p[2][3], -1.0f);
    EXPECT_FLOAT_EQ(p[3][2], -(100.0f * 0.1f) / (100.0f - 0.1f));
    EXPECT_EQ(p[3][3], 0.0f);
    // Near and far planes land on depth 0 and 1.
    const auto depth = [&](float z) {
        // With p[2][3] at -1, w equals -z, so the divide at z = -100 gives about 100 / 100 = 1.
        const std::array<float, 4> clip = apply(p, {0, 0, z, 1});
        return clip[2] / clip[3];
    };
    EXPECT_NEAR(depth(-0.1f), 0.0f, 1e-5f);
    EXPECT_NEAR(depth(-100.0f), 1.0f, 1e-5f);
}

} // namespace
