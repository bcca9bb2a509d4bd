#pragma once

#include "model/DesignDocument.h"

#include <wx/filehistory.h>
#include <wx/string.h>

#include <string>

class DesignEditor;
class wxConfigBase;
class wxWindow;
class wxMenu;

// The design file commands: Open Design, Open Recent, Save Design, Save Design As, and the question
// before unsaved changes would be put away.
class DesignCommands {
public:
    static constexpr std::size_t kRecentCount = 8;
    static constexpr const char* kRecentGroup = "/RecentDesigns";
    static constexpr const char* kUnsavedTitle = "Unsaved Changes";
    static constexpr const char* kOpenTitle = "Open Design";
    static constexpr const char* kSaveAsTitle = "Save Design As";
    static constexpr const char* kSaveTitle = "Save Design";
    static constexpr const char* kRecentTitle = "Open Recent";

    static constexpr int kSaveDesignId = 6204;

    // `parent` carries the dialogs and the menu commands; `config` keeps the recent designs.
    DesignCommands(wxWindow* parent, DesignEditor& editor, DesignDocument& document, wxConfigBase& config);

    // Open Design, Open Recent (the recent designs as kept in the configuration), Save Design and
    // Save Design As, bound on the parent window.
    void addItems(wxMenu& fileMenu);

    // Reads the design file and makes it the record and the document; a design the editor cannot
    // show throws DesignFile::Error and changes nothing.
    void openDesign(const std::string& path);
    // Writes the design to the file, which becomes the document's; throws std::runtime_error when
    // it could not be written, and the document keeps its file.
    void saveDesign(const std::string& path);

    // True when the command may go on: nothing unsaved, or the person saved or chose to close
    // without saving. Asks when there are unsaved changes.
    bool mayPutAway(DesignDocument::Command command);

    void open();
    // The recent design at `index`; one whose file is gone is said so and taken off the list.
    void openRecent(std::size_t index);
    // To the document's file, or under a chosen name when it has none; true once written.
    bool save();
    bool saveAs();
    // The design file goes to the top of the recent designs.
    void remember(const std::string& path);

    wxFileHistory recent;

private:
    bool saveTo(const std::string& path);
    DesignDocument::Answer ask() const;
    void openChecked(const std::string& path);
    void keepRecent();
    wxString folder() const;

    wxWindow* parent;
    DesignEditor& editor;
    DesignDocument& document;
    wxConfigBase& config;
};
