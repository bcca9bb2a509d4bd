#pragma once

#include "app/RecoveryFiles.h"
#include "app/RecoveryWriter.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <string>

class DesignDocument;
class DesignEditor;
class wxWindow;

// Keeps a recovery copy of the design while it has unsaved changes: within a second of every
// change a timer hands a copy of the design to the writer's thread, so no frame waits on the disk;
// puts it away at a normal end; and offers at start-up the copies that programs which ended
// otherwise left behind.
class RecoveryCommands {
public:
    // Well within the second: the write itself takes a little time too.
    static constexpr int kWriteDelayMilliseconds = 500;
    static constexpr const char* kQuestionTitle = "Recover Design";
    static constexpr const char* kReportTitle = "Recovery Copies";

    // `parent` carries the questions and reports.
    RecoveryCommands(wxWindow* parent, DesignEditor& editor, DesignDocument& document);
    ~RecoveryCommands();

    // Asks about each left-over copy, newest first, until one is recovered; reports the copies
    // that could not be used.
    void offerLeftOvers();
    // The program ends normally: its copy goes.
    void endNormally();
    // Whether a change waits for its copy to be written.
    bool writePending() const { return timer.IsRunning() || writer.busy(); }
    // What the timer does: hands the design as it is now to the writer.
    void keepCopy();

    RecoveryFiles files;

private:
    void OnTimer(wxTimerEvent& event);
    // Whether the copy was taken (true) or is done with.
    bool offer(RecoveryFiles::LeftOver& leftOver);
    void adopt(RecoveryFiles::LeftOver leftOver);
    void reportFailureOnce(const std::string& reason);

    wxWindow* parent;
    DesignEditor& editor;
    DesignDocument& document;
    wxTimer timer;
    bool failureReported = false;
    // Brings the writer's failures to the GUI thread; what it still holds goes with it.
    wxEvtHandler replies;
    // Last: its thread ends before anything it uses.
    RecoveryWriter writer;
};
