#pragma once

#include "model/EditHistory.h"
#include "model/TeapotProperties.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The design being edited: the shared record, its undo history, the design file it belongs to, if
// any, and whether it holds changes that file does not. Whoever shows the design listens: the
// drawing and the recovery copy follow every change of the record, the title and the Edit menu
// every change of the document's state.
class DesignDocument {
public:
    // The commands that would put the current design away.
    enum class Command { CloseWindow, Quit, OpenDesign, NewTeapot };
    // The person's answer to the question about unsaved changes.
    enum class Answer { SaveDesign, CloseWithoutSaving, Cancel };
    // What happens next: go on with the command, ask first, save first (to the design's file, or
    // under a name the person chooses), or leave everything as it is.
    enum class Step { Proceed, Ask, SaveToFile, SaveAs, Stay };

    struct State {
        bool modified;
        bool titled; // the design has a file
    };

    static constexpr const char* kProgramName = "Kettlewright";
    static constexpr const char* kUntitledName = "Untitled";
    static constexpr const char* kUnsavedMark = "*";

    // What the command does first in the state.
    static Step beforeDiscarding(Command command, State state);
    // What the answer to the question does in the state; a save that fails or is cancelled stays.
    static Step afterAnswer(Answer answer, State state);

    using Listener = std::function<void()>;

    explicit DesignDocument(TeapotProperties& record);

    TeapotProperties& record() { return design; }
    const TeapotProperties& record() const { return design; }

    // Starts afresh at the record as it is: nothing to undo, no changes; `path` is the design's
    // file, empty for none.
    void start(const std::string& path);

    // The record was changed (an edit, or a whole new record): the listeners follow.
    void changed();
    // Ends the current step at the record as it is; false when the design did not change.
    bool commitStep();
    // Puts the design of the step before (after) into the record; false when there is none. The
    // caller shows the record and then reports the change.
    bool undo();
    bool redo();

    // The record is now the design of this file, as read from it or written to it.
    void savedAs(const std::string& path);
    // The record came from a file without being in it (a recovered design): unsaved until saved,
    // under `path` (empty for none).
    void recoveredAs(const std::string& path);
    // The record is a new design that belongs to no file. When the design before it had unsaved
    // changes, the new one stays unsaved too: Undo can bring those changes back, so they are not
    // to be lost without a question.
    void leaveFile(bool hadUnsavedChanges);

    bool modified() const;
    State state() const { return {modified(), !filePath.empty()}; }
    const std::string& path() const { return filePath; }
    // The file's name, or "Untitled".
    std::string name() const;
    // "Kettlewright" for an untouched untitled design, else the name after the unsaved mark, if
    // any, and before " - Kettlewright".
    std::string title() const;
    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }

    // Called after every change of the record.
    void onDesignChanged(Listener listener);
    // Called after every change of the unsaved mark, the history or the file.
    void onStateChanged(Listener listener);
    // Tells the state's listeners now, as after a whole new record.
    void stateChanged();

private:
    TeapotProperties& design;
    EditHistory history;
    std::string filePath;
    // The design as the file holds it (or as it started); none when no file holds it.
    std::unique_ptr<TeapotProperties> savedDesign;
    std::vector<Listener> designListeners;
    std::vector<Listener> stateListeners;
    // Whether the state's listeners last heard of unsaved changes.
    bool reportedModified = false;
};
