/*
 * Checks when a design document asks about unsaved changes and how it keeps its modified mark and
 * title. The decisions are tested as plain functions of a command or an answer and the document's
 * state, with no document built. The fixture then drives a real document over a record: edits go
 * into the record first and are reported to the document, which passes changes on to the listeners
 * registered in SetUp.
 */
#include "model/DesignDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Command = DesignDocument::Command;
using Answer = DesignDocument::Answer;
using Step = DesignDocument::Step;

// What a command that would put the design away does in each state, and what each answer to the
// question does then.
TEST(DesignDocumentDecisions, CloseQuitAndOpenAskOnlyAboutUnsavedChangesAndTheAnswerDecides)
{
    // For closing, quitting and opening, all four states are listed to show that only modified
    // decides; having a file or not makes no difference at this stage.
    const struct {
        Command command;
        bool modified;
        bool titled;
        Step first;
    } asking[] = {
        {Command::CloseWindow, false, false, Step::Proceed}, {Command::CloseWindow, false, true, Step::Proceed},
        {Command::CloseWindow, true, false, Step::Ask},      {Command::CloseWindow, true, true, Step::Ask},
        {Command::Quit, false, false, Step::Proceed},        {Command::Quit, false, true, Step::Proceed},
        {Command::Quit, true, false, Step::Ask},             {Command::Quit, true, true, Step::Ask},
        {Command::OpenDesign, false, false, Step::Proceed},  {Command::OpenDesign, false, true, Step::Proceed},
        {Command::OpenDesign, true, false, Step::Ask},       {Command::OpenDesign, true, true, Step::Ask},
        // New Teapot has a Cancel of its own, and Undo brings the design back.
        {Command::NewTeapot, false, false, Step::Proceed},   {Command::NewTeapot, true, true, Step::Proceed},
        {Command::NewTeapot, true, false, Step::Proceed},
    };
    for (const auto& c : asking) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.command)) + (c.modified ? " modified" : " saved") +
                     (c.titled ? " titled" : " untitled"));
        EXPECT_EQ(DesignDocument::beforeDiscarding(c.command, {c.modified, c.titled}), c.first);
    }

    // The state passed below is always modified, since the question arises only then. Here the
    // file does matter: saving an untitled design leads to SaveAs because there is no file to
    // write to yet.
    const struct {
        Answer answer;
        bool titled;
        Step next;
    } answers[] = {
        {Answer::SaveDesign, true, Step::SaveToFile},     {Answer::SaveDesign, false, Step::SaveAs},
        {Answer::CloseWithoutSaving, true, Step::Proceed}, {Answer::CloseWithoutSaving, false, Step::Proceed},
        {Answer::Cancel, true, Step::Stay},                {Answer::Cancel, false, Step::Stay},
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.answer)) + (c.titled ? " titled" : " untitled"));
        EXPECT_EQ(DesignDocument::afterAnswer(c.answer, {true, c.titled}), c.next);
    }
}

// The document through a session: the record, the mark, the title and the listeners.
class DesignDocumentTest : public ::testing::Test {
protected:
    // The listeners are registered before start(), so that its first notification already lands in
    // titles; the session test reads titles.back() before any edit has been made.
    void SetUp() override
    {
        document.onDesignChanged([this] { ++designChanges; });
        document.onStateChanged([this] { titles.push_back(document.title()); });
        document.start("");
    }

    void edit(float height)
    {
        // The store goes straight to the record, so changed() has to tell the document about it,
        // and commitStep() then closes the edit as one step for undo.
        record.heightScale.store(height);
        document.changed();
        document.commitStep();
    }

    TeapotProperties record;
    // Built from record, which must therefore stay declared above it: members are initialised in
    // the order of their declaration.
    DesignDocument document {record};
    int designChanges = 0;
    std::vector<std::string> titles;
};

TEST_F(DesignDocumentTest, EditsMarkTheTitleAndUndoToTheSavedDesignClearsTheMark)
{
    // The steps build on each other, so their order matters. The view flag is changed without
    // commitStep(), and the single undo after it must reach the saved height of 1.2. The recovered
    // step redoes to that same height, yet the mark stays on until the next save. After
    // leaveFile(true), undoing the only new edit does not clear the mark, as it would after a
    // save.
    const struct {
        const char* step;
        std::function<void()> act;
        bool modified;
        const char* title;
    } session[] = {
        {"fresh start", [] {}, false, "Kettlewright"},
        {"first edit", [this] { edit(1.2f); }, true, "*Untitled - Kettlewright"},
        {"undo to the start", [this] { document.undo(); }, false, "Kettlewright"},
        {"redo", [this] { document.redo(); }, true, "*Untitled - Kettlewright"},
        {"saved", [this] { document.savedAs("/designs/pot.teapot"); }, false, "pot.teapot - Kettlewright"},
        {"edit after saving", [this] { edit(1.3f); }, true, "*pot.teapot - Kettlewright"},
        {"view flag only", [this] { record.showOriginal.store(true); document.changed(); }, true,
         "*pot.teapot - Kettlewright"},
        {"undo to the saved design", [this] { document.undo(); }, false, "pot.teapot - Kettlewright"},
        {"undo past it", [this] { document.undo(); }, true, "*pot.teapot - Kettlewright"},
        {"recovered", [this] { document.redo(); document.recoveredAs("/designs/pot.teapot"); }, true,
         "*pot.teapot - Kettlewright"},
        {"saved again", [this] { document.savedAs("/designs/pot.teapot"); }, false, "pot.teapot - Kettlewright"},
        {"new teapot from a saved design", [this] { document.leaveFile(false); }, false, "Kettlewright"},
        {"edit of the new teapot", [this] { edit(0.9f); }, true, "*Untitled - Kettlewright"},
        {"new teapot over unsaved changes", [this] { document.leaveFile(true); edit(1.2f); document.undo(); }, true,
         "*Untitled - Kettlewright"},
    };
    for (const auto& s : session) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(document.modified(), s.modified);
        EXPECT_EQ(document.title(), s.title);
        // Comparing the last recorded title shows that the listeners heard of the step's final
        // state, not just that title() computes the right text.
        EXPECT_EQ(titles.back(), s.title) << "the state's listeners were not told";
    }
    EXPECT_EQ(designChanges, 5) << "one call per change of the record";
}

TEST_F(DesignDocumentTest, UndoAndRedoWithNothingToTakeBackChangeNothing)
{
    EXPECT_FALSE(document.undo());
    EXPECT_FALSE(document.redo());
    edit(1.1f);
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(record.heightScale.load(), 1.0f);
    // The refused second undo must leave the history as it was, so the 1.1 edit can still be
    // redone.
    EXPECT_FALSE(document.undo());
    EXPECT_TRUE(document.canRedo());
}

} // namespace
