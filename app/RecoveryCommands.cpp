/*
 * Ties the recovery files to the editor's life. A change starts a timer, the timer hands a
 * snapshot to the writer's thread, and a design without unsaved changes has its copy removed
 * through the same writer. The GUI thread also uses the recovery files directly, so it first waits
 * for the writer or holds its idle lock, because both work on the same record of which copy is
 * this program's own. At a normal end the order is timer, writer, files.
 */
#include "app/RecoveryCommands.h"

#include "app/PathText.h"
#include "edit/DesignEditor.h"
#include "model/DesignDocument.h"

#include <wx/msgdlg.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const char* kQuestion = "Kettlewright ended without saving the design \"%s\". Recover it?";
constexpr const char* kQuestionDetail =
    "Recover opens it as it was, with its changes unsaved. Discard deletes the recovery copy.";
constexpr const char* kFailure = "Recovery copies of the design cannot be kept in \"%s\": %s";
constexpr const char* kFailureDetail = "Editing goes on, but a crash would lose the unsaved changes.";
constexpr const char* kDamaged = "Recovery copies that could not be used were moved to \"%s\":";

} // namespace

RecoveryCommands::RecoveryCommands(wxWindow* parent, DesignEditor& editor, DesignDocument& document)
    : files(RecoveryFiles::defaultFolder()),
      parent(parent),
      editor(editor),
      document(document),
      writer(RecoveryWriter::onto(files), [this](const std::string& reason) {
          replies.CallAfter([this, reason] { reportFailureOnce(reason); });
      })
{
    timer.Bind(wxEVT_TIMER, &RecoveryCommands::OnTimer, this);
    // Only the timer is started on an edit's way; when it fires, the writer gets the design.
    document.onDesignChanged([this] {
        // A running timer is not restarted, so steady editing cannot put the copy off. With
        // changes at 0, 100 and 400 ms it fires at about 500 ms, and that one copy holds all
        // three.
        if (!timer.IsRunning()) {
            timer.StartOnce(kWriteDelayMilliseconds);
        }
    });
    document.onStateChanged([this] {
        if (!this->document.modified()) {
            writer.remove();
        }
    });
}

RecoveryCommands::~RecoveryCommands()
{
    timer.Stop();
}

void RecoveryCommands::OnTimer(wxTimerEvent&)
{
    keepCopy();
}

void RecoveryCommands::keepCopy()
{
    // The design may have been saved between the change and the timer's firing, in which case a
    // copy would offer changes that are not lost.
    if (!document.modified()) {
        writer.remove();
        return;
    }
    // The writer's thread gets a snapshot of its own, because the record may go on changing while
    // the copy is written.
    auto design = std::make_shared<TeapotProperties>();
    design->copyFrom(document.record());
    writer.keep({document.path(), std::move(design)});
}

// A removal handed over before must not take the adopted copy away.
void RecoveryCommands::adopt(RecoveryFiles::LeftOver leftOver)
{
    writer.finish();
    // With the queue drained, this lock keeps the writer's thread off the files while the
    // program's place is exchanged for the adopted one.
    const auto idle = writer.idle();
    files.adopt(std::move(leftOver));
}

void RecoveryCommands::reportFailureOnce(const std::string& reason)
{
    if (failureReported) {
        return;
    }
    // Set before the box opens: a modal box handles events, so a second failure could arrive while
    // it is still showing.
    failureReported = true;
    wxMessageDialog box(parent, wxString::Format(kFailure, pathText(files.folder().string()), pathText(reason)),
                        kReportTitle, wxOK | wxICON_WARNING);
    box.SetExtendedMessage(kFailureDetail);
    box.ShowModal();
}

void RecoveryCommands::endNormally()
{
    timer.Stop();
    // Stopping first drops a waiting copy and refuses new ones; finish then waits for a write
    // under way. Only after both can the files go without being written again.
    writer.stop();
    writer.finish();
    files.endNormally();
}

void RecoveryCommands::offerLeftOvers()
{
    std::vector<std::string> damaged;
    std::vector<RecoveryFiles::LeftOver> leftOvers;
    try {
        // Taking the left-overs reads which place is this program's own, and the writer's thread
        // may be setting that at the same moment.
        const auto idle = writer.idle();
        leftOvers = files.takeLeftOvers(damaged);
    } catch (const std::runtime_error& failure) {
        // The list stays empty after a failure, but copies already moved aside are still reported
        // below.
        reportFailureOnce(failure.what());
    }
    if (!damaged.empty()) {
        wxString list;
        for (const std::string& reason : damaged) {
            list += (list.empty() ? "" : "\n") + pathText(reason);
        }
        const wxString aside = pathText((files.folder() / RecoveryFiles::kDamagedFolder).string());
        wxMessageDialog box(parent, wxString::Format(kDamaged, aside), kReportTitle, wxOK | wxICON_WARNING);
        box.SetExtendedMessage(list);
        box.ShowModal();
    }
    // The locks of all left-overs are held while the questions are asked, so no other running
    // program offers the same copies. Those not asked about are released when the list goes.
    for (RecoveryFiles::LeftOver& leftOver : leftOvers) {
        if (offer(leftOver)) {
            return; // the others stay for a later start
        }
    }
}

bool RecoveryCommands::offer(RecoveryFiles::LeftOver& leftOver)
{
    // Taken before the left-over is moved from below; the design itself is shared, not duplicated.
    const RecoveryFiles::Copy copy = leftOver.copy;
    const std::string name = copy.designPath.empty() ? DesignDocument::kUntitledName : copy.designPath;
    wxMessageDialog question(parent, wxString::Format(kQuestion, pathText(name)), kQuestionTitle,
                             wxYES_NO | wxICON_QUESTION);
    question.SetExtendedMessage(kQuestionDetail);
    question.SetYesNoLabels("&Recover", "&Discard");
    switch (question.ShowModal()) {
    case wxID_YES: {
        // Unsaved from now on, so that the adopted copy is kept while the record is replaced.
        document.recoveredAs(copy.designPath);
        adopt(std::move(leftOver));
        editor.replaceDesign(*copy.design, true);
        return true;
    }
    case wxID_NO:
        files.discard(std::move(leftOver));
        return false;
    default:
        // Neither: the copy stays for a later start.
        return false;
    }
}
