#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct ExportFormat;
class wxConfigBase;
class wxWindow;

// File, Export As…: a save dialog with one filter per format and the mesh density, opened in the
// folder and on the format used last (kept in the program's configuration, so also across runs);
// then the export, and a box that confirms it or gives the reason it failed.
class ExportAsDialog {
public:
    struct Choice {
        std::string path; // with the format's extension
        const ExportFormat* format;
        uint32_t density; // samples along each patch edge, for the mesh formats
    };
    // Writes the teapot; throws std::runtime_error with the reason when the file could not be written.
    using Export = std::function<void(const ExportFormat& format, const std::string& path, uint32_t density)>;

    static constexpr const char* kTitle = "Export As";
    static constexpr const char* kFolderKey = "/Export/Folder";
    static constexpr const char* kFormatKey = "/Export/Format"; // the format's extension

    // Asks, exports and reports; nothing happens when the person cancels.
    static void run(wxWindow* parent, wxConfigBase& config, const Export& exportTo);

    // One "description (*.ext)|*.ext" filter per format, in the formats' order.
    static wxString wildcard();
    // The folder and the filter to offer: those used last, or the working folder and COLLADA.
    static wxString offeredFolder(const wxConfigBase& config);
    static int offeredFilter(const wxConfigBase& config);
    // What the dialog's answer means.
    static Choice accept(const wxString& path, int filterIndex);
    // The choice's folder and format are offered the next time; kept once its file is written.
    static void remember(wxConfigBase& config, const Choice& choice);

private:
    static std::optional<Choice> ask(wxWindow* parent, wxConfigBase& config);
};
