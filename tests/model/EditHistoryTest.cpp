/*
 * Exercises the undo history of a design. A test first hands the starting record to reset, then
 * changes the record and calls commit, which tells whether a new step was stored; undo and redo
 * write the neighbouring state back into the same record. View flags lie outside the history:
 * changing them makes no step, and walking the steps leaves them alone.
 */
#include <gtest/gtest.h>

#include "model/EditHistory.h"
#include "model/TeapotProperties.h"

namespace {

// A step that moves the height to `tenths` tenths.
void stepTo(EditHistory& history, TeapotProperties& record, int tenths)
{
    // The height must differ from the last committed one, or commit returns false and the check
    // fails. Dividing in float gives the same value as the literal, 8 / 10 being 0.8f, so heights
    // can be compared exactly.
    record.heightScale.store(static_cast<float>(tenths) / 10.0f);
    EXPECT_TRUE(history.commit(record));
}

float height(const TeapotProperties& record)
{
    return record.heightScale.load();
}

TEST(EditHistory, UndoAndRedoWalkTheStepsAndANewStepDropsTheRedo)
{
    TeapotProperties record;
    EditHistory history;
    history.reset(record);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());

    stepTo(history, record, 8);
    stepTo(history, record, 9);
    record.continuityClass[2].store(2); // a step may change many fields at once
    record.spoutMove.store(6);
    EXPECT_TRUE(history.commit(record));

    // One undo takes back both fields of the last step and leaves the height of the step before
    // it.
    history.undo(record);
    EXPECT_EQ(record.continuityClass[2].load(), 0);
    EXPECT_EQ(record.spoutMove.load(), 12);
    EXPECT_EQ(height(record), 0.9f);
    history.undo(record);
    history.undo(record);
    EXPECT_TRUE(EditHistory::sameDesign(record, TeapotProperties()));
    EXPECT_FALSE(history.canUndo());
    history.undo(record); // nothing left: no change
    EXPECT_TRUE(EditHistory::sameDesign(record, TeapotProperties()));

    history.redo(record);
    EXPECT_EQ(height(record), 0.8f);
    EXPECT_TRUE(history.canRedo());
    // After the redo to 0.8 the step to 0.9 is still waiting. Committing 1.2 discards it, and the
    // next undo leads back to 0.8.
    stepTo(history, record, 12);
    EXPECT_FALSE(history.canRedo());
    history.undo(record);
    EXPECT_EQ(height(record), 0.8f);
}

TEST(EditHistory, AnUnchangedDesignIsNoStep)
{
    TeapotProperties record;
    EditHistory history;
    history.reset(record);
    EXPECT_FALSE(history.commit(record));
    record.showOriginal.store(true);
    record.showControlPoints.store(false);
    EXPECT_FALSE(history.commit(record)) << "the view flags are no step";
    record.bodyDeltas[0].store(-0.0f);
    record.lidDeltas[0].store(-0.0f);
    EXPECT_TRUE(history.commit(record)) << "a design is compared bit for bit";
    EXPECT_FALSE(history.canRedo());
}

TEST(EditHistory, UndoLeavesTheViewFlagsAsTheyAre)
{
    TeapotProperties record;
    EditHistory history;
    history.reset(record);
    stepTo(history, record, 13);
    // The flags change after the commit, so an undo that copied the whole stored record would
    // switch them back.
    record.showOriginal.store(true);
    record.showControlPoints.store(false);
    history.undo(record);
    EXPECT_EQ(height(record), 1.0f);
    EXPECT_TRUE(record.showOriginal.load());
    EXPECT_FALSE(record.showControlPoints.load());
    history.redo(record);
    EXPECT_EQ(height(record), 1.3f);
    EXPECT_TRUE(record.showOriginal.load());
}

TEST(EditHistory, KeepsTheNewestStepsUpToItsLimit)
{
    for (std::size_t limit : {std::size_t {1}, std::size_t {100}, EditHistory::kStepLimit}) {
        SCOPED_TRACE(limit);
        TeapotProperties record;
        EditHistory history(limit);
        history.reset(record);
        // Fifty steps more than fit. With limit 100, values 1 to 150 are committed and 100 undos
        // end at 50; with limit 1, one undo leads from 51 to 50.
        const int steps = static_cast<int>(limit) + 50;
        for (int step = 1; step <= steps; ++step) {
            record.handleMoveTop.store(step);
            EXPECT_TRUE(history.commit(record));
        }
        std::size_t undone = 0;
        while (history.canUndo()) {
            history.undo(record);
            ++undone;
        }
        EXPECT_EQ(undone, limit);
        EXPECT_EQ(record.handleMoveTop.load(), steps - static_cast<int>(limit));
    }
}

} // namespace
