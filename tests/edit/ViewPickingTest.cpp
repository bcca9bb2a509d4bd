#include "edit/OrbitCamera.h"
#include "edit/RowDrag.h"
#include "edit/RowPicker.h"
#include "edit/ViewCamera.h"
#include "model/ControlRow.h"
#include "model/TeapotMeshGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;

struct View {
    float rotationY;
    float rotationZ;
    float eyeScale;
};

constexpr View kStartView{0.0f, 0.0f, 1.0f};
constexpr View kTurnedView{90.0f, 30.0f, 1.0f};
constexpr View kNearView{0.0f, 0.0f, 0.5f};
constexpr View kFarTurnedView{-45.0f, 0.0f, 2.0f};

ViewCamera cameraOf(const View& view)
{
    return OrbitCamera{view.rotationY, view.rotationZ, view.eyeScale}.viewCamera(kWidth, kHeight);
}

// The default teapot's control points, 16 per patch.
const std::vector<Vertex>& defaultPatchPoints()
{
    static const std::vector<Vertex> points = generateSilently().patchPoints;
    return points;
}

// Expected pixels worked out apart from the matrices: the model stood upright, turned about the
// vertical and then the model's z axis, seen by a pinhole eye on the diagonal looking at the origin
// with a 45 degree field of view.
TEST(ViewCamera, ProjectsModelPointsToTheirPixels)
{
    struct Case {
        View view;
        Point3 point;
        double x, y, depth;
    };
    const Case cases[] = {
        {kStartView, {0.0f, 0.0f, 0.0f}, 400.0, 300.0, 17.3205},
        {kStartView, {0.0f, 0.0f, 3.15f}, 400.0, 179.8349, 15.5019},
        {kStartView, {1.4f, 0.0f, 2.4f}, 447.3990, 233.5401, 15.1266},
        {kStartView, {-3.0f, 0.0f, 1.8f}, 314.7078, 191.6644, 18.0133},
        {kStartView, {2.0f, -1.12f, 0.9f}, 430.0460, 326.0206, 14.9996},
        {kTurnedView, {0.0f, 0.0f, 3.15f}, 345.6324, 222.6539, 14.8362},
        {kTurnedView, {1.4f, 0.0f, 2.4f}, 400.4050, 195.2688, 15.7235},
        {kTurnedView, {-3.0f, 0.0f, 1.8f}, 282.6563, 365.4691, 15.2669},
        {kTurnedView, {2.0f, -1.12f, 0.9f}, 475.0710, 232.8607, 16.3867},
        {kNearView, {0.0f, 0.0f, 3.15f}, 400.0, 27.7273, 6.8416},
        {kNearView, {1.4f, 0.0f, 2.4f}, 510.8798, 144.5313, 6.4663},
        {kNearView, {-3.0f, 0.0f, 1.8f}, 235.7336, 91.3536, 9.3531},
        {kFarTurnedView, {1.4f, 0.0f, 2.4f}, 400.0, 274.0334, 32.1123},
        {kFarTurnedView, {2.0f, -1.12f, 0.9f}, 375.0318, 309.3598, 32.4884},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view.rotationY << "/" << c.view.rotationZ << "/"
                                        << c.view.eyeScale << ", point " << c.point[0] << " " << c.point[1] << " "
                                        << c.point[2]);
        const std::optional<ScreenPoint> seen = cameraOf(c.view).project(c.point);
        ASSERT_TRUE(seen.has_value());
        EXPECT_NEAR(seen->x, c.x, 1e-3);
        EXPECT_NEAR(seen->y, c.y, 1e-3);
        EXPECT_NEAR(seen->depth, c.depth, 1e-3);
    }
}

// The ray through a point's pixel passes through the point, and a point behind the eye has no pixel.
TEST(ViewCamera, RayThroughAPixelPassesThroughWhatShowsThere)
{
    for (const View& view : {kStartView, kTurnedView, kNearView, kFarTurnedView}) {
        const ViewCamera camera = cameraOf(view);
        for (const Point3& point : {Point3{0.0f, 0.0f, 3.15f}, Point3{-3.0f, 0.3f, 1.35f}, Point3{2.0f, 1.12f, 0.45f}}) {
            const std::optional<ScreenPoint> seen = camera.project(point);
            ASSERT_TRUE(seen.has_value());
            const ViewRay ray = camera.rayThrough(seen->x, seen->y);
            // The point's distance from the ray's line.
            double along = 0.0;
            for (int k = 0; k < 3; ++k) {
                along += (point[k] - ray.origin[k]) * ray.direction[k];
            }
            double off = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double d = point[k] - ray.origin[k] - along * ray.direction[k];
                off += d * d;
            }
            EXPECT_GT(along, 0.0);
            EXPECT_LT(std::sqrt(off), 1e-4);
        }
    }
    // The start eye sits at (10, 10, 10) in the upright space, that is at model (10, -10, 10).
    EXPECT_FALSE(cameraOf(kStartView).project({20.0f, -20.0f, 20.0f}).has_value());
}

TEST(RowPicker, NearestHandleWithinReachNearerEyeOnATie)
{
    const ViewCamera camera = cameraOf(kStartView);
    const Point3 lidTop{0.0f, 0.0f, 3.15f};
    const Point3 rim{1.4f, 0.0f, 2.4f};
    const ScreenPoint lidTopSeen = *camera.project(lidTop);
    // A point on the line of sight through the lid's top, nearer the eye.
    const ViewRay sight = camera.rayThrough(lidTopSeen.x, lidTopSeen.y);
    const Point3 inFront{static_cast<float>(sight.origin[0] + 5.0 * sight.direction[0]),
                         static_cast<float>(sight.origin[1] + 5.0 * sight.direction[1]),
                         static_cast<float>(sight.origin[2] + 5.0 * sight.direction[2])};
    const Point3 behindEye{20.0f, -20.0f, 20.0f};

    struct Case {
        const char* what;
        std::vector<RowHandle> handles;
        double dx, dy; // cursor off the lid top's pixel
        std::optional<int> row;
    };
    const Case cases[] = {
        {"on the handle", {{lidTop, 3}}, 0.0, 0.0, 3},
        {"7.9 px off", {{lidTop, 3}}, 7.9, 0.0, 3},
        {"diagonally within reach", {{lidTop, 3}}, 5.0, -5.0, 3},
        {"8.5 px off", {{lidTop, 3}}, 0.0, 8.5, std::nullopt},
        {"no handles", {}, 0.0, 0.0, std::nullopt},
        {"the nearer of two on screen", {{rim, 1}, {lidTop, 3}}, 1.0, 0.0, 3},
        {"a tie goes to the eye's side, listed last", {{lidTop, 3}, {inFront, 7}}, 2.0, 2.0, 7},
        {"a tie goes to the eye's side, listed first", {{inFront, 7}, {lidTop, 3}}, 2.0, 2.0, 7},
        {"behind the eye is never picked", {{behindEye, 5}, {lidTop, 3}}, 0.0, 0.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PickedHandle> picked =
            RowPicker::pick(c.handles, camera, lidTopSeen.x + c.dx, lidTopSeen.y + c.dy);
        ASSERT_EQ(picked.has_value(), c.row.has_value());
        if (picked) {
            EXPECT_EQ(picked->row, *c.row);
            EXPECT_EQ(c.handles[picked->handle].row, *c.row);
        }
    }
}

// The ray through the pixel where `target` shows.
ViewRay rayAt(const ViewCamera& camera, const Point3d& target)
{
    const std::optional<ScreenPoint> seen =
        camera.project({static_cast<float>(target[0]), static_cast<float>(target[1]), static_cast<float>(target[2])});
    EXPECT_TRUE(seen.has_value());
    return camera.rayThrough(seen->x, seen->y);
}

// Ring rows: the cursor over a point of the grabbed point's horizontal plane asks for the width that
// puts the grabbed point there. Tube rows: over a point moved along the row's width.
TEST(RowDrag, GrabbedPointFollowsTheCursorWithinTheRange)
{
    struct Case {
        const char* what;
        View view;
        TeapotPart part;
        int row;
        std::size_t column; // index into the row's point entries
        double reach;       // where the cursor points: the grabbed point's distance from the centre times this
        float minimum, maximum;
        double expected; // times the row's drawn width; below zero: the expected width itself
    };
    const Case cases[] = {
        {"body part 1 outward", kStartView, TeapotPart::Body, 4, 0, 1.2, 2.5f, 4.5f, 1.2},
        {"body part 1 inward, its inner point", kStartView, TeapotPart::Body, 4, 1, 0.9, 2.5f, 4.5f, 0.9},
        {"body part 1, turned view", kTurnedView, TeapotPart::Body, 4, 4, 1.1, 2.5f, 4.5f, 1.1},
        {"rim part 3, near eye", kNearView, TeapotPart::Body, 2, 7, 0.95, 1.875f, 3.875f, 0.95},
        {"clamped at the top", kStartView, TeapotPart::Body, 4, 0, 2.0, 2.5f, 4.5f, -4.5},
        {"clamped at the bottom", kStartView, TeapotPart::Body, 4, 0, 0.1, 2.5f, 4.5f, -2.5},
        {"lid part 6", kFarTurnedView, TeapotPart::Lid, 5, 2, 1.15, 2.2f, 3.0f, 1.15},
        {"handle part 3 wider", kStartView, TeapotPart::Handle, 2, 0, 1.25, 0.005f, 0.775f, 1.25},
        {"handle part 3 narrower, its other seam", kTurnedView, TeapotPart::Handle, 2, 3, 0.8, 0.005f, 0.775f, 0.8},
        {"spout part 5, inner point", kStartView, TeapotPart::Spout, 4, 1, 1.3, 0.3f, 1.2f, 1.3},
    };
    const std::vector<Vertex>& points = defaultPatchPoints();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ControlRow row = ControlRow::of(c.part, c.row);
        const RowGrab grab = RowGrab::of(row, points, row.pointEntries().at(c.column), c.minimum, c.maximum);
        const Point3& g = grab.grabbed;
        Point3d target{};
        if (row.shape == RowShape::Ring) {
            target = {g[0] * c.reach, g[1] * c.reach, g[2]};
        } else {
            double side = 0.0;
            for (int k = 0; k < 3; ++k) {
                side += (g[k] - grab.centre[k]) * grab.across[k];
            }
            for (int k = 0; k < 3; ++k) {
                target[k] = g[k] + (c.reach - 1.0) * side * grab.across[k];
            }
        }
        RowDrag drag(grab);
        const float width = drag.widthFor(rayAt(cameraOf(c.view), target));
        const double expected = c.expected < 0.0 ? -c.expected : c.expected * grab.width;
        EXPECT_NEAR(width, expected, 1e-4 * expected);
    }
}

// The lid's top rows lie on the axis: a grab there grows the ring from zero to twice the distance reached.
TEST(RowDrag, ARowOnTheAxisGrowsFromZero)
{
    const ControlRow top = ControlRow::of(TeapotPart::Lid, 0);
    const std::vector<Vertex>& points = defaultPatchPoints();
    const RowGrab grab = RowGrab::of(top, points, top.pointEntries().at(4), 0.005f, 0.4f);
    EXPECT_EQ(grab.width, 0.0f);
    for (const View& view : {kStartView, kTurnedView, kNearView}) {
        RowDrag drag(grab);
        const Point3d target{0.05, -0.1, grab.grabbed[2]};
        EXPECT_NEAR(drag.widthFor(rayAt(cameraOf(view), target)), 2.0 * std::hypot(0.05, 0.1), 1e-5);
    }
}

// A ray that runs nearly along the plane, or meets it behind the eye, leaves the last width.
TEST(RowDrag, WidthHoldsWhereTheRayCannotMeetThePlane)
{
    const ControlRow row = ControlRow::of(TeapotPart::Body, 4);
    const RowGrab grab = RowGrab::of(row, defaultPatchPoints(), row.pointEntries().front(), 2.5f, 4.5f);
    RowDrag drag(grab);
    const Point3& g = grab.grabbed;
    const float moved = drag.widthFor(rayAt(cameraOf(kStartView), {g[0] * 1.1, g[1] * 1.1, g[2]}));
    EXPECT_NEAR(moved, 1.1 * grab.width, 1e-4);

    const ViewRay grazing{{10.0, 0.0, g[2] + 0.5}, {-0.9995, 0.0, -0.0316}};
    EXPECT_EQ(drag.widthFor(grazing), moved);
    const ViewRay away{{10.0, 0.0, g[2] + 1.0}, {0.0, 0.0, 1.0}};
    EXPECT_EQ(drag.widthFor(away), moved);
    // Steep enough: the plane is met, 1.9 from the axis, and the seam goes there.
    const double run = std::hypot(1.9, 1.0);
    const ViewRay steep{{0.0, 0.0, g[2] + 1.0}, {1.9 / run, 0.0, -1.0 / run}};
    EXPECT_NEAR(drag.widthFor(steep), 3.8, 1e-4);
}

} // namespace
