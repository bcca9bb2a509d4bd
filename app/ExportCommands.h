#pragma once

#include <wx/string.h>

#include <string>

class DesignDocument;
struct ExportSettings;
class WxCustomCanvas;
class wxConfigBase;
class wxWindow;

// File, Save, Export As and Export Image. Each writes the design as it is when the command runs:
// the meshes are generated from the record, the image is a frame drawn for it.
class ExportCommands {
public:
    static constexpr const char* kImageTitle = "Export Image";

    // `parent` carries the dialogs; `drawing` draws the frame an image is taken from; `config` keeps
    // the Export As settings.
    ExportCommands(wxWindow* parent, WxCustomCanvas& drawing, const DesignDocument& document, wxConfigBase& config);

    // "Teapot.dae" in the working directory, and a box that confirms it or says why not.
    void save();
    void exportAs();
    // Asks for the PNG file, then writes the view to it.
    void exportImage();
    // Writes the view as drawn now to a PNG file; throws std::runtime_error with the reason.
    void exportImageTo(const wxString& path);

private:
    // The filled solid or the vessel behind the progress dialog; returns the vessel's capacity as the
    // confirming box shows it, empty for the filled solid.
    wxString exportSolid(const ExportSettings& settings, const std::string& path);

    wxWindow* parent;
    WxCustomCanvas& drawing;
    const DesignDocument& document;
    wxConfigBase& config;
};
