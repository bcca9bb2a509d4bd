/*
 * Keeps the edited record in step with its undo history, its file path and a copy of the design as
 * last saved. Whether there are unsaved changes is worked out by comparing the record with that
 * copy. Methods that change the history, path or copy finish with stateChanged, which tells the
 * state's listeners, while changed tells the design's listeners first. Two static functions decide
 * what happens before a design is put away.
 */
#include "model/DesignDocument.h"

#include <filesystem>

namespace {

std::unique_ptr<TeapotProperties> copyOf(const TeapotProperties& record)
{
    auto copy = std::make_unique<TeapotProperties>();
    copy->copyFrom(record);
    return copy;
}

} // namespace

DesignDocument::Step DesignDocument::beforeDiscarding(Command command, State state)
{
    // New Teapot has its own Cancel, and Undo brings the earlier design back.
    if (command == Command::NewTeapot || !state.modified) {
        return Step::Proceed;
    }
    return Step::Ask;
}

DesignDocument::Step DesignDocument::afterAnswer(Answer answer, State state)
{
    switch (answer) {
    case Answer::SaveDesign:
        return state.titled ? Step::SaveToFile : Step::SaveAs;
    case Answer::CloseWithoutSaving:
        return Step::Proceed;
    case Answer::Cancel:
        break;
    }
    return Step::Stay;
}

// Holds a reference, so the record must outlive the document.
DesignDocument::DesignDocument(TeapotProperties& record) : design(record) {}

void DesignDocument::start(const std::string& path)
{
    history.reset(design);
    filePath = path;
    savedDesign = copyOf(design);
    stateChanged();
}

void DesignDocument::changed()
{
    for (const Listener& listener : designListeners) {
        listener();
    }
    // Most edits leave the state as it was: a slider's every step need not redo the title.
    if (modified() != reportedModified) {
        stateChanged();
    }
}

// The state's listeners are called even when nothing was committed.
bool DesignDocument::commitStep()
{
    const bool committed = history.commit(design);
    stateChanged();
    return committed;
}

// The saved copy stays as it is, so undoing back to the saved design clears the unsaved mark. The
// design's listeners aren't called here.
bool DesignDocument::undo()
{
    if (!history.canUndo()) {
        return false;
    }
    history.undo(design);
    stateChanged();
    return true;
}

bool DesignDocument::redo()
{
    if (!history.canRedo()) {
        return false;
    }
    history.redo(design);
    stateChanged();
    return true;
}

// Unlike start, this keeps the history, so steps from before the save can still be undone.
void DesignDocument::savedAs(const std::string& path)
{
    filePath = path;
    savedDesign = copyOf(design);
    stateChanged();
}

void DesignDocument::recoveredAs(const std::string& path)
{
    filePath = path;
    // Without a saved copy modified() is true whatever the record holds.
    savedDesign.reset();
    stateChanged();
}

void DesignDocument::leaveFile(bool hadUnsavedChanges)
{
    if (hadUnsavedChanges) {
        savedDesign.reset();
    }
    filePath.clear();
    stateChanged();
}

bool DesignDocument::modified() const
{
    return !savedDesign || !EditHistory::sameDesign(design, *savedDesign);
}

std::string DesignDocument::name() const
{
    return filePath.empty() ? kUntitledName : std::filesystem::path(filePath).filename().string();
}

std::string DesignDocument::title() const
{
    const bool unsaved = modified();
    if (filePath.empty() && !unsaved) {
        return kProgramName;
    }
    // A changed design in blue.txt shows as "*blue.txt - " and the program name.
    return (unsaved ? kUnsavedMark : "") + name() + " - " + kProgramName;
}

void DesignDocument::onDesignChanged(Listener listener)
{
    designListeners.push_back(std::move(listener));
}

void DesignDocument::onStateChanged(Listener listener)
{
    stateListeners.push_back(std::move(listener));
}

void DesignDocument::stateChanged()
{
    // Set before the calls, so a listener that calls changed() doesn't set off the same report
    // again.
    reportedModified = modified();
    for (const Listener& listener : stateListeners) {
        listener();
    }
}
