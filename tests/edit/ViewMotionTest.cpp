/*
 * Checks how drags, wheel notches and a reset change the orbit camera, and that the zoom limits
 * suit real teapot meshes. Drag and reset go through the camera itself, while the wheel rule is
 * tested as a plain function from one eye scale to the next. The zoom test writes a design into
 * the shared properties, generates its mesh, puts the defaults back and then projects the vertices
 * at both limits.
 */
#include "edit/OrbitCamera.h"
#include "model/TeapotMeshGenerator.h"
#include "model/TeapotProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t kViewWidth = 800;
constexpr uint32_t kViewHeight = 560;
// These must equal the plane distances the projection matrix is built with, because the zoom test
// compares eye depths with them.
constexpr float kNear = 0.1f;
constexpr float kFar = 100.0f;

// Clip coordinates of a model point under the block's matrices.
std::array<float, 4> toClip(const ViewMatrices& block, const std::array<float, 3>& p)
{
    std::array<float, 4> v{p[0], p[1], p[2], 1.0f};
    // The order matters: each pass feeds its result to the next matrix, from model space to view
    // space to clip space.
    for (const Matrix4* m : {&block.model, &block.view, &block.proj}) {
        std::array<float, 4> out{};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                out[r] += (*m)[c][r] * v[c];
            }
        }
        v = out;
    }
    // The result is not yet divided by w, so callers can read w as the depth in front of the eye
    // and divide x or y themselves.
    return v;
}

TEST(ViewMotion, DragTurnsHalfADegreePerPixelAsControlAndTheArrowsDo)
{
    // Right turns as Control+Right (rotationY up), up as Control+Up (rotationZ up).
    struct Case {
        int dragX, dragY;
        float rotationY, rotationZ;
    };
    // Drag y counts downwards, so 10 pixels down lower rotationZ by 5 degrees and 10 up raise it
    // by 5.
    const Case cases[] = {
        {1, 0, 0.5f, 0.0f},   {-40, 0, -20.0f, 0.0f}, {0, 10, 0.0f, -5.0f},
        {0, -10, 0.0f, 5.0f}, {3, -3, 1.5f, 1.5f},    {800, 0, 40.0f, 0.0f}, // 400 degrees: once round and 40 more
    };
    for (const Case& c : cases) {
        OrbitCamera camera;
        // The four values are drag x, drag y, wheel notches and the reset flag.
        camera.move({c.dragX, c.dragY, 0.0f, false});
        EXPECT_FLOAT_EQ(camera.rotationY, c.rotationY) << c.dragX << ", " << c.dragY;
        EXPECT_FLOAT_EQ(camera.rotationZ, c.rotationZ) << c.dragX << ", " << c.dragY;
        EXPECT_EQ(camera.eyeScale, 1.0f);
    }
}

TEST(ViewMotion, WheelMovesTheEyeATenthPerNotchWithinItsLimits)
{
    struct Case {
        std::vector<float> notches;
        float eyeScale;
    };
    // Notches multiply: n of them scale the distance by 0.9 to the power n, so two give 0.81, half
    // a notch gives the square root of 0.9, and a negative count moves the eye away.
    const Case cases[] = {
        {{0.0f}, 1.0f},
        {{1.0f}, 0.9f},
        {{-1.0f}, 1.0f / 0.9f},
        {{1.0f, 1.0f}, 0.81f},
        {{0.5f}, std::sqrt(0.9f)}, // a smooth wheel's half notch
        {{3.0f, -3.0f}, 1.0f},
        {{100.0f}, ViewMotion::kNearestEyeScale},
        {{-100.0f}, ViewMotion::kFarthestEyeScale},
        {{100.0f, -1.0f}, ViewMotion::kNearestEyeScale / 0.9f}, // out of a limit at once
    };
    for (const Case& c : cases) {
        float eyeScale = ViewMotion::kStartEyeScale;
        for (float notches : c.notches) {
            // Each result is the next input and is already clamped, so notches spent beyond a
            // limit are not remembered: after 100 inwards, a single one outwards moves the eye at
            // once.
            eyeScale = ViewMotion::eyeScaleAfter(eyeScale, notches);
        }
        EXPECT_NEAR(eyeScale, c.eyeScale, 1e-5f) << c.notches.front() << " first, " << c.notches.size() << " turns";
    }
}

// The nearest eye keeps every vertex in front of the near plane at any turn, and the farthest keeps
// the teapot inside the far plane and a fair part of the view high, for the default teapot and for
// one at the largest height and extra scales with wide body rows.
TEST(ViewMotion, ZoomLimitsKeepTheWholeTeapotInFrontAndInSight)
{
    const std::function<void(TeapotProperties&)> records[] = {
        [](TeapotProperties&) {},
        [](TeapotProperties& record) {
            record.heightScale.store(1.5f);
            record.handleExtraScale.store(0.5f);
            record.spoutExtraScale.store(0.5f);
            for (std::atomic<float>& delta : record.bodyDeltas) {
                delta.store(delta.load() * 1.5f);
            }
        },
    };
    // Each pair is rotationY, then rotationZ, in degrees.
    const std::array<std::array<float, 2>, 5> turns{{{0, 0}, {90, 45}, {180, -90}, {270, 30}, {45, 180}}};
    for (std::size_t r = 0; r < std::size(records); ++r) {
        const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
        TeapotProperties defaults;
        // The generator takes no design argument, so the design has to reach it through the shared
        // instance. Starting from the defaults keeps an earlier test or the previous record from
        // leaking in, which matters because the second record multiplies the row widths it finds.
        shared->copyFrom(defaults);
        records[r](*shared);
        VertexLists vertices;
        IndexLists indices;
        generateTeapotMesh(vertices, indices);
        // The mesh is finished, so the shared design goes back to the defaults before any check,
        // and later tests do not see the enlarged teapot.
        shared->copyFrom(defaults);

        for (const auto& turn : turns) {
            const ViewMatrices nearest =
                OrbitCamera{turn[0], turn[1], ViewMotion::kNearestEyeScale}.matrices(kViewWidth, kViewHeight);
            const ViewMatrices farthest =
                OrbitCamera{turn[0], turn[1], ViewMotion::kFarthestEyeScale}.matrices(kViewWidth, kViewHeight);
            // Each extreme starts at the opposite end of its range, so the first vertex inside the
            // range replaces it.
            float closest = kFar;
            float farthestDepth = 0.0f;
            float top = -1.0f;
            float bottom = 1.0f;
            for (const Vertex& v : vertices[0]) {
                const std::array<float, 3> p{v.pos[0], v.pos[1], v.pos[2]};
                closest = std::min(closest, toClip(nearest, p)[3]); // w is the depth in front of the eye
                const std::array<float, 4> far = toClip(farthest, p);
                farthestDepth = std::max(farthestDepth, far[3]);
                // Clip-space y points down, so this largest y is the lowest place on the screen;
                // only the difference between the two extremes is used.
                top = std::max(top, far[1] / far[3]);
                bottom = std::min(bottom, far[1] / far[3]);
            }
            const std::string where = "record " + std::to_string(r) + ", turn " + std::to_string(turn[0]) + "/" +
                                      std::to_string(turn[1]);
            EXPECT_GT(closest, kNear) << where;
            EXPECT_LT(farthestDepth, kFar) << where;
            // The view spans 2 units from -1 to 1, so half the difference is the share of its
            // height: at least 1/20, or 28 of the 560 pixels.
            EXPECT_GT((top - bottom) / 2.0f, 1.0f / 20.0f) << where << ": the teapot shrank too far";
        }
    }
}

TEST(ViewMotion, ResetGivesTheStartTransformsBitForBit)
{
    OrbitCamera camera;
    const auto block = [&] { return camera.matrices(kViewWidth, kViewHeight); };
    // The same idle turn comes before both compared blocks, so they are reached by the same last
    // call.
    camera.turn(0.0f, TurnDirection::NoTurn, false);
    const ViewMatrices start = block();

    camera.move({37, -11, 2.5f, false});
    camera.turn(1.44f, TurnDirection::Up, true);
    camera.move({-5, 3, -7.0f, false});
    ViewMatrices moved = block();
    // Without proof that the motions changed the matrices, the comparison after the reset could
    // pass on a camera that never moved.
    ASSERT_NE(std::memcmp(&moved, &start, sizeof start), 0);

    camera.move({0, 0, 0.0f, true});
    camera.turn(0.0f, TurnDirection::NoTurn, false);
    const ViewMatrices reset = block();
    // Comparing bytes is stricter than comparing floats: a leftover rounding error fails, and so
    // does -0.0 in place of 0.0. The reset therefore has to restore the start values, not undo the
    // motions step by step.
    EXPECT_EQ(std::memcmp(&reset, &start, sizeof start), 0);
    EXPECT_EQ(std::memcmp(&camera.eyeScale, &ViewMotion::kStartEyeScale, sizeof(float)), 0);
}

} // namespace
