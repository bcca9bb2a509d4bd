/*
 * Drives the design editor through sessions of edits and checks the record, the undo and redo
 * state and the notifications that come out. The fixture stacks an editor on a document on a
 * record, so an edit made through the editor is read back from the record itself. Listeners added
 * in the constructor log the values reported and count the row and design changes. One test runs a
 * table of sessions on a single fixture, with a reset before each; the others follow the
 * notifications and hold the deferred work back in a queue.
 */
#include "edit/DesignEditor.h"

#include "model/DesignDocument.h"
#include "model/EditHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// An editor on a record of its own, without a display: deferred work runs at once.
class DesignEditorTest : public ::testing::Test {
protected:
    DesignEditorTest()
    {
        // The document is started before the listeners are added, so the log and the counters hold
        // only what a test does afterwards.
        document.start("");
        editor.onValueChanged([this](SliderKind kind, int32_t row) { values.emplace_back(kind, row); });
        editor.onRowsChanged([this] { ++rowChanges; });
        editor.onDesignChanged([this] { ++designChanges; });
    }

    // The order of these three matters: members are built from the top down, and the document is
    // built on the record, the editor on the document.
    TeapotProperties record;
    DesignDocument document {record};
    DesignEditor editor {document};
    // In the order of the calls, so a test can check which slider was reported first.
    std::vector<std::pair<SliderKind, int32_t>> values;
    int rowChanges = 0;
    int designChanges = 0;
};

// Only the class differs from the defaults. The widths are left as they are, so a width that
// changes after replaceDesign was changed by the editor.
std::unique_ptr<TeapotProperties> withClass(TeapotPart part, ContinuityClass continuity)
{
    auto design = std::make_unique<TeapotProperties>();
    design->continuityClass[partIndex(part)].store(static_cast<int32_t>(continuity));
    return design;
}

// Each case is a session of edits from the default design; the result is checked on the design
// and on what Undo and Redo can do.
TEST_F(DesignEditorTest, EditsDragsReplacementsAndUndoGiveTheExpectedDesignAndSteps)
{
    struct Case {
        const char* name;
        std::function<void(DesignEditor&)> edits;
        std::function<void(TeapotProperties&)> expected; // applied to a default record
        bool canUndo;
        bool canRedo;
    };
    // Values go in as floats even for sliders that count rows: 7.4 for the handle's top ends as
    // row 7.
    const Case cases[] = {
        {"one value", [](DesignEditor& e) { e.setValue(BodyRow, 4, 3.25f); },
         [](TeapotProperties& d) { d.bodyDeltas[4].store(3.25f); }, true, false},
        {"a whole row round to its attachment row", [](DesignEditor& e) { e.setValue(HandleMoveTop, 0, 7.4f); },
         [](TeapotProperties& d) { d.handleMoveTop.store(7); }, true, false},
        {"a drag is one step", [](DesignEditor& e) {
             // Three values, one undo: the default width is back and nothing is left to undo. With
             // a step for each value, the undo would stop at 0.55.
             e.beginDrag();
             for (float width : {0.5f, 0.55f, 0.65f}) {
                 e.setValue(SpoutRow, 3, width);
             }
             e.endDrag();
             e.undo();
         }, [](TeapotProperties&) {}, false, true},
        {"a cancelled drag leaves nothing", [](DesignEditor& e) {
             e.beginDrag();
             e.setValue(LidRow, 1, 1.9f);
             e.setValue(LidRow, 1, 2.0f);
             e.cancelDrag();
         }, [](TeapotProperties&) {}, false, false},
        {"undo and redo", [](DesignEditor& e) {
             // Two steps back and one forward: the height of 1.2 is in again, while the handle's
             // 0.3 still waits for a redo.
             e.setValue(HeightScale, 0, 1.2f);
             e.setValue(HandleScale, 0, 0.3f);
             e.undo();
             e.undo();
             e.redo();
         }, [](TeapotProperties& d) { d.heightScale.store(1.2f); }, true, true},
        {"a new step drops the redo", [](DesignEditor& e) {
             e.setValue(SpoutScale, 0, 0.2f);
             e.undo();
             e.setValue(SpoutScale, 0, -0.1f);
         }, [](TeapotProperties& d) { d.spoutExtraScale.store(-0.1f); }, true, false},
        {"a new design brings the widths its sections fix",
         [](DesignEditor& e) { e.replaceDesign(*withClass(TeapotPart::Handle, ContinuityClass::C2)); },
         [](TeapotProperties& d) {
             // No edit sets this width. It comes from replaceDesign without its second argument;
             // the next case passes true and the width stays at its default.
             d.continuityClass[1].store(2);
             d.handleDeltas[3].store(0.38f);
         }, true, false},
        {"an opened design keeps its widths",
         [](DesignEditor& e) { e.replaceDesign(*withClass(TeapotPart::Handle, ContinuityClass::C2), true); },
         [](TeapotProperties& d) { d.continuityClass[1].store(2); }, true, false},
        {"reset keeps classes and modes", [](DesignEditor& e) {
             // The width of 2.4 and the height of 0.8 must go, while the class and the mode stay.
             // The 0.6 expected for width 4 is set by no edit: it follows from the class and mode
             // that were kept.
             const std::unique_ptr<TeapotProperties> lid = withClass(TeapotPart::Lid, ContinuityClass::C2);
             lid->constructionMode[3].store(static_cast<int32_t>(ConstructionMode::BottomUp));
             lid->lidDeltas[5].store(2.4f);
             lid->heightScale.store(0.8f);
             e.replaceDesign(*lid, true);
             e.resetValues();
         }, [](TeapotProperties& d) {
             d.continuityClass[3].store(2);
             d.constructionMode[3].store(2);
             d.lidDeltas[4].store(0.6f);
         }, true, false},
        {"undo of a new design", [](DesignEditor& e) {
             e.replaceDesign(*withClass(TeapotPart::Body, ContinuityClass::C1));
             e.undo();
         }, [](TeapotProperties&) {}, false, true},
        {"the view flags are no step", [](DesignEditor& e) {
             e.toggleShowControlPoints();
             e.toggleShowOriginal();
         }, [](TeapotProperties& d) {
             d.showControlPoints.store(false);
             d.showOriginal.store(true);
         }, false, false},
        {"a low body takes the spout up, full height brings it back", [](DesignEditor& e) {
             // The design ends equal to the default, yet both height changes are steps, so there
             // is something to undo.
             e.setValue(HeightScale, 0, 0.9f);
             e.setValue(HeightScale, 0, 1.0f);
         }, [](TeapotProperties&) {}, true, false},
        {"below row 6 the spout stays, and is remembered", [](DesignEditor& e) {
             e.setValue(SpoutMove, 0, 5.0f);
             e.setValue(HeightScale, 0, 0.8f);
             e.setValue(HeightScale, 0, 1.1f);
         }, [](TeapotProperties& d) {
             d.spoutMove.store(5);
             d.heightScale.store(1.1f);
         }, true, false},
        {"a row chosen while low comes back with the height", [](DesignEditor& e) {
             // The height of 0.9 puts the spout on row 6, then the user picks 3. Full height must
             // keep that 3 and not return to the row from before the lowering.
             e.setValue(HeightScale, 0, 0.9f);
             e.setValue(SpoutMove, 0, 3.0f);
             e.setValue(HeightScale, 0, 1.0f);
         }, [](TeapotProperties& d) { d.spoutMove.store(3); }, true, false},
        {"a new design forgets the remembered row", [](DesignEditor& e) {
             e.setValue(HeightScale, 0, 0.9f);
             e.replaceDesign(TeapotProperties());
             e.setValue(HeightScale, 0, 1.1f);
         }, [](TeapotProperties& d) { d.heightScale.store(1.1f); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TeapotProperties start;
        // Clears what the last case left in the shared editor. This replacement is itself a step,
        // so the document is started again after it; in the other order, the cases that expect
        // nothing to undo would fail.
        editor.replaceDesign(start, true);
        document.start("");
        c.edits(editor);
        TeapotProperties expected;
        c.expected(expected);
        EXPECT_TRUE(EditHistory::sameDesign(record, expected));
        EXPECT_EQ(record.showControlPoints.load(), expected.showControlPoints.load());
        EXPECT_EQ(record.showOriginal.load(), expected.showOriginal.load());
        EXPECT_EQ(editor.canUndo(), c.canUndo);
        EXPECT_EQ(editor.canRedo(), c.canRedo);
        // Back to the defaults for the next case: the view flags are not the history's.
        record.showControlPoints.store(true);
        record.showOriginal.store(false);
    }
}

TEST_F(DesignEditorTest, ListenersHearTheValueTheCouplingChangedAndTheRowsOfEveryNewDesign)
{
    // One call, two reports: the height that was set, then the spout row that the coupling moved
    // to 6.
    editor.setValue(HeightScale, 0, 0.9f);
    const std::vector<std::pair<SliderKind, int32_t>> lowered = {{HeightScale, 0}, {SpoutMove, 0}};
    EXPECT_EQ(values, lowered);
    EXPECT_EQ(record.spoutMove.load(), 6);
    EXPECT_EQ(rowChanges, 0) << "a value is no new set of rows";

    // Four calls that each put a whole design in place, matched by four row notifications.
    editor.replaceDesign(*withClass(TeapotPart::Body, ContinuityClass::C2));
    editor.undo();
    editor.redo();
    editor.resetValues();
    EXPECT_EQ(rowChanges, 4);

    editor.beginDrag();
    editor.setValue(BodyRow, 0, 2.0f);
    editor.cancelDrag();
    EXPECT_EQ(rowChanges, 5) << "a cancelled drag shows the design it went back to";
    // The counters are not reset between the blocks, so this total takes in everything from the
    // height change on.
    EXPECT_EQ(designChanges, 7);
}

TEST_F(DesignEditorTest, ANewDesignIsSettledWhenTheDeferredWorkRuns)
{
    // Declared before the editor whose callback refers to it, so the queue outlives that editor.
    std::vector<std::function<void()>> queued;
    // The second argument receives the deferred work; here it is only stored, which makes the
    // state between storing and settling visible.
    DesignEditor deferring(document, [&](std::function<void()> task) { queued.push_back(std::move(task)); });
    deferring.replaceDesign(*withClass(TeapotPart::Lid, ContinuityClass::C2));
    EXPECT_EQ(record.continuityClass[3].load(), 2) << "the design is stored at once";
    EXPECT_FALSE(deferring.canUndo()) << "the step ends once the design has settled";
    // The count comes from the listener on the fixture's editor. It hears of this change because
    // both editors share the document.
    EXPECT_EQ(designChanges, 0);
    // Must stop the test on failure, as front() on an empty vector is undefined.
    ASSERT_EQ(queued.size(), 1u);
    queued.front()();
    EXPECT_TRUE(deferring.canUndo());
    EXPECT_EQ(designChanges, 1);
}

} // namespace
