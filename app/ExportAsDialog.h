#pragma once

#include "app/ExportSettings.h"

#include <wx/string.h>

#include <functional>
#include <optional>
#include <string>

class wxConfigBase;
class wxWindow;

// File, Export As…: a save dialog with one filter per format and a row of options (ExportSettings),
// opened in the folder, on the format and with the solid used last (kept in the program's
// configuration, so also across runs, once a file was written with them); then the export, and a box
// that confirms it or gives the reason it failed.
class ExportAsDialog {
public:
    struct Choice {
        std::string path; // with the format's extension
        // The path's folder and format, and the row's options. The solid is the format's: always for
        // 3MF, never for the formats without solids.
        ExportSettings settings;
    };
    // Writes the teapot and returns what the confirming box adds below its message (a vessel's
    // capacity), empty for nothing; throws std::runtime_error with the reason when the file could not
    // be written, ExportCancelled when the person cancelled it.
    using Export = std::function<wxString(const Choice& choice)>;

    static constexpr const char* kTitle = "Export As";

    // Asks, exports and reports; nothing happens when the person cancels.
    static void run(wxWindow* parent, wxConfigBase& config, const Export& exportTo);

    // One "description (*.ext)|*.ext" filter per format, in the formats' order.
    static wxString wildcard();
    // What the dialog's answer means; `asked` holds the row's options.
    static Choice accept(const wxString& path, int filterIndex, const ExportSettings& asked);
    // Keeps the written choice's folder, format and solid options for the next time.
    static void remember(wxConfigBase& config, const Choice& choice);

private:
    static std::optional<Choice> ask(wxWindow* parent, const ExportSettings& offered);
};
