#pragma once

#include <wx/string.h>

class wxWindow;

// A save dialog asks before replacing the file it shows; a name that gets its extension only
// after the dialog is asked about here, in the same words. Escape keeps the file.
class ReplaceQuestion {
public:
    // True when the file may be written: it is the one the dialog showed, it does not exist, or
    // the person chose to replace it.
    static bool mayReplace(wxWindow* parent, const wxString& title, const wxString& path, const wxString& shownPath);
};
