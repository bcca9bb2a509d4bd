/*
 * Answers true without a dialog when the path was already shown or no file exists there; otherwise
 * the modal dialog's button decides.
 */
#include "app/ReplaceQuestion.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>

namespace {

constexpr const char* kReplaceMessage = "\"%s\" already exists. Replace it?";

} // namespace

bool ReplaceQuestion::mayReplace(wxWindow* parent, const wxString& title, const wxString& path, const wxString& shownPath)
{
    if (path == shownPath || !wxFileExists(path)) {
        return true;
    }
    // Enter alone picks No.
    wxMessageDialog question(parent, wxString::Format(kReplaceMessage, path), title, wxYES_NO | wxNO_DEFAULT);
    return question.ShowModal() == wxID_YES;
}
