#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct ExportFormat;
class wxConfigBase;
class wxWindow;

// File, Export As…: a save dialog with one filter per format, the mesh density and the solid with
// its height, opened in the folder, on the format and with the solid used last (kept in the
// program's configuration, so also across runs, once a file was written with them); then the
// export, and a box that confirms it or gives the reason it failed.
class ExportAsDialog {
public:
    // What the dialog's own row holds.
    struct Options {
        uint32_t density; // samples along each patch edge, for the mesh formats
        bool solid;       // as checked
        double heightMm;  // of the solid
    };
    struct Choice {
        std::string path; // with the format's extension
        const ExportFormat* format;
        uint32_t density;
        bool solid; // the format's: always for 3MF, never for the formats without solids
        double heightMm;
    };
    // Writes the teapot; throws std::runtime_error with the reason when the file could not be
    // written, ExportCancelled when the person cancelled it.
    using Export = std::function<void(const Choice& choice)>;

    static constexpr const char* kTitle = "Export As";
    static constexpr const char* kFolderKey = "/Export/Folder";
    static constexpr const char* kFormatKey = "/Export/Format"; // the format's extension
    static constexpr const char* kSolidKey = "/Export/Solid";
    static constexpr const char* kHeightKey = "/Export/HeightMm";

    // Asks, exports and reports; nothing happens when the person cancels.
    static void run(wxWindow* parent, wxConfigBase& config, const Export& exportTo);

    // One "description (*.ext)|*.ext" filter per format, in the formats' order.
    static wxString wildcard();
    // The folder and the filter to offer: those used last, or the working folder and COLLADA.
    static wxString offeredFolder(const wxConfigBase& config);
    static int offeredFilter(const wxConfigBase& config);
    // The solid and its height as last written, or no solid and 100 mm; the view's density.
    static Options offeredOptions(const wxConfigBase& config);
    // What the dialog's answer means.
    static Choice accept(const wxString& path, int filterIndex, const Options& options);
    // Keeps the written choice's folder, format, solid and height for the next time.
    static void remember(wxConfigBase& config, const Choice& choice);

private:
    static std::optional<Choice> ask(wxWindow* parent, wxConfigBase& config);
};
