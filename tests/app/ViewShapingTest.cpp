#include "app/ViewShaping.h"

#include "edit/DesignEditor.h"
#include "edit/OrbitCamera.h"
#include "edit/SliderUnits.h"
#include "model/DesignDocument.h"
#include "model/DesignFile.h"
#include "model/DesignGeneration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// Shaping in the view on plain values: the default teapot in the start view of an 800 x 600
// drawing, its rows from the panel's layout, its edits through the editor.
namespace {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;
constexpr int kBodyPart1 = 4;
// A body ring's point on the side that faces the start view's eye, where neither handle nor spout sits.
constexpr std::size_t kFacing = 3;

class ViewShapingTest : public ::testing::Test {
protected:
    ViewShapingTest()
    {
        document.start("");
        editor.onRowsChanged([this] { shaping.showLayout(PanelLayout::of(record)); });
        shaping.showLayout(PanelLayout::of(record));
        shaping.showPoints(pointsOf(record), true);
    }

    static std::vector<Vertex> pointsOf(const TeapotProperties& design)
    {
        return DesignGeneration::of(design).patchPoints;
    }

    ScreenPoint seen(TeapotPart part, int row, std::size_t column = kFacing) const
    {
        const std::vector<Vertex> points = pointsOf(record);
        return *camera.project(points[ControlRow::of(part, row).pointEntries().at(column)].pos);
    }

    // Where the cursor shows the point of a body ring row moved out by `factor` from the axis.
    ScreenPoint outward(int row, double factor) const
    {
        const std::vector<Vertex> points = pointsOf(record);
        const Point3& p = points[ControlRow::of(TeapotPart::Body, row).pointEntries().at(kFacing)].pos;
        return *camera.project({static_cast<float>(p[0] * factor), static_cast<float>(p[1] * factor), p[2]});
    }

    static ViewCamera startCamera()
    {
        return OrbitCamera().viewCamera(kWidth, kHeight);
    }

    float width(int row) const { return record.bodyDeltas[row].load(); }

    TeapotProperties record;
    DesignDocument document{record};
    DesignEditor editor{document};
    ViewShaping shaping{editor};
    const ViewCamera camera = startCamera();
};

TEST_F(ViewShapingTest, HandlesWhereSlidersAreHollowWhereContinuitySetsTheRow)
{
    const ViewOverlay overlay = shaping.overlay();
    // Body 10 rings of 12 points, handle and spout 7 sections of 6, lid 7 rings of 12.
    EXPECT_EQ(overlay.handles.size(), 288u);
    // The lid's lowest ring takes the rim's width: its 12 handles are hollow.
    EXPECT_EQ(std::count_if(overlay.handles.begin(), overlay.handles.end(),
                            [](const OverlayHandle& h) { return h.look == HandleLook::Derived; }),
              12);
    EXPECT_TRUE(overlay.highlightedCurves.empty());

    // With the body in C1 its rows 5 and 8 are set by continuity, in TopDown.
    TeapotProperties c1;
    c1.continuityClass[0].store(1);
    editor.replaceDesign(c1);
    shaping.showPoints(pointsOf(record), true);
    const ViewOverlay derived = shaping.overlay();
    EXPECT_EQ(std::count_if(derived.handles.begin(), derived.handles.end(),
                            [](const OverlayHandle& h) { return h.look == HandleLook::Derived; }),
              36);

    // Nothing to shape without the net or in the original teapot.
    shaping.showPoints(pointsOf(record), false);
    EXPECT_TRUE(shaping.overlay().handles.empty());
    EXPECT_FALSE(shaping.press(camera, 400.0, 300.0));
}

TEST_F(ViewShapingTest, HoverNamesTheRowAsItsSliderOrWhatSetsIt)
{
    struct Case {
        const char* what;
        int bodyClass;
        TeapotPart part;
        int row;
        std::size_t column;
        std::string text;
    };
    const Case cases[] = {
        {"a rim row", 0, TeapotPart::Body, 0, kFacing, "Rim Part 1: 2.800000"},
        {"a body row", 0, TeapotPart::Body, kBodyPart1, kFacing, "Body Part 1: 3.500000"},
        {"a handle row", 0, TeapotPart::Handle, 3, 0, "Handle Part 4: 0.300000"},
        // The lid's lowest ring takes the rim's top width: its handles lie on the rim's, and the free
        // rim row, first among equals, is the one under the cursor.
        {"the lid's lowest ring", 0, TeapotPart::Lid, 6, kFacing, "Rim Part 1: 2.800000"},
        {"a row continuity sets", 1, TeapotPart::Body, kBodyPart1, kFacing, "Body Part 1: set by C1 continuity"},
        {"another", 1, TeapotPart::Body, 7, 1, "Body Part 4: set by C1 continuity"},
        {"a row the C2 rule sets", 2, TeapotPart::Body, 5, kFacing, "Body Part 2: set by C2 continuity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeapotProperties design;
        design.continuityClass[0].store(c.bodyClass);
        editor.replaceDesign(design);
        shaping.showPoints(pointsOf(record), true);
        const ScreenPoint at = seen(c.part, c.row, c.column);
        shaping.hover(camera, at.x, at.y);
        EXPECT_EQ(shaping.statusText(), c.text);
        EXPECT_FALSE(shaping.overlay().highlightedCurves.empty());
    }
    EXPECT_TRUE(shaping.hover(camera, 5.0, 5.0));
    EXPECT_EQ(shaping.statusText(), "");
    EXPECT_TRUE(shaping.overlay().highlightedCurves.empty());

    // The cursor leaves the view from over a row: nothing stays lit or named.
    const ScreenPoint at = seen(TeapotPart::Body, kBodyPart1);
    shaping.hover(camera, at.x, at.y);
    EXPECT_TRUE(shaping.leave());
    EXPECT_EQ(shaping.statusText(), "");
    EXPECT_TRUE(shaping.overlay().highlightedCurves.empty());
    EXPECT_FALSE(shaping.leave());
}

TEST_F(ViewShapingTest, ADragIsOneStepEscapeMakesNoneAClickSelects)
{
    const std::string original = DesignFile::format(record);
    const ScreenPoint grab = seen(TeapotPart::Body, kBodyPart1);
    // Where the cursor goes, from the row as it was when grabbed.
    const ScreenPoint path[] = {outward(kBodyPart1, 1.05), outward(kBodyPart1, 1.1), outward(kBodyPart1, 1.2)};
    const ScreenPoint out = outward(kBodyPart1, 1.1);
    ASSERT_TRUE(shaping.press(camera, grab.x, grab.y));
    for (const ScreenPoint& to : path) {
        shaping.drag(camera, to.x, to.y);
    }
    EXPECT_TRUE(editor.dragging());
    EXPECT_NEAR(width(kBodyPart1), 4.2f, 0.01f);
    // What the record holds is what the slider shows.
    EXPECT_EQ(SliderUnits::value(SliderUnits::position(width(kBodyPart1), BodyRow), BodyRow), width(kBodyPart1));
    shaping.release();
    EXPECT_FALSE(editor.dragging());
    EXPECT_TRUE(editor.undo());
    EXPECT_EQ(DesignFile::format(record), original);
    EXPECT_FALSE(editor.canUndo());

    // Escape: back as it was, no step.
    ASSERT_TRUE(shaping.press(camera, grab.x, grab.y));
    shaping.drag(camera, out.x, out.y);
    EXPECT_NE(DesignFile::format(record), original);
    EXPECT_TRUE(shaping.cancel());
    EXPECT_FALSE(shaping.holding());
    EXPECT_EQ(DesignFile::format(record), original);
    EXPECT_FALSE(editor.canUndo());

    // A press and release with a tremble of a pixel selects; Page Up and Down are a page each, one
    // step each, and stop at the slider's ends.
    ASSERT_TRUE(shaping.press(camera, grab.x, grab.y));
    shaping.drag(camera, grab.x + 1.0, grab.y);
    shaping.release();
    EXPECT_EQ(DesignFile::format(record), original);
    const PanelLayout layout = PanelLayout::of(record);
    const PanelLayout::Row& slider = *layout.find(BodyRow, kBodyPart1);
    EXPECT_TRUE(shaping.page(1));
    EXPECT_EQ(SliderUnits::position(width(kBodyPart1), BodyRow), slider.position + slider.pageSize);
    EXPECT_TRUE(shaping.page(-2));
    EXPECT_EQ(SliderUnits::position(width(kBodyPart1), BodyRow), slider.position - slider.pageSize);
    while (shaping.page(1)) {
    }
    EXPECT_EQ(SliderUnits::position(width(kBodyPart1), BodyRow), slider.maximum);
    EXPECT_TRUE(editor.undo());
    // Escape clears the selection: Page Up has nothing to change.
    EXPECT_TRUE(shaping.cancel());
    EXPECT_FALSE(shaping.page(1));
}

TEST_F(ViewShapingTest, ARowContinuitySetsCannotBeDragged)
{
    TeapotProperties c1;
    c1.continuityClass[0].store(1);
    editor.replaceDesign(c1);
    shaping.showPoints(pointsOf(record), true);
    const std::string before = DesignFile::format(record);
    const ScreenPoint grab = seen(TeapotPart::Body, kBodyPart1, 1);
    ASSERT_TRUE(shaping.press(camera, grab.x, grab.y));
    const ScreenPoint to = outward(kBodyPart1, 1.3);
    shaping.drag(camera, to.x, to.y);
    shaping.release();
    EXPECT_FALSE(editor.dragging());
    EXPECT_FALSE(shaping.page(1));
    EXPECT_EQ(DesignFile::format(record), before);
}

} // namespace
