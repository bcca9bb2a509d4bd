/*
 * Binds the design commands to the parent window and carries them out through dialogs. Opening
 * goes through openChecked, which has mayPutAway settle unsaved changes before openDesign reads
 * the file. Saving goes through saveTo, which calls saveDesign and turns a failure into a message
 * and a false result. openDesign and saveDesign report failure by throwing, and once either has
 * done its work the document takes the path and the recent list is written to the configuration.
 */
#include "app/DesignCommands.h"

#include "app/PathText.h"
#include "app/ReplaceQuestion.h"
#include "edit/ShowableDesign.h"
#include "edit/DesignEditor.h"
#include "export/FileReplacer.h"
#include "model/DesignFile.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <stdexcept>

namespace {

constexpr const char* kDesignFilter = "Teapot designs (*.teapot)|*.teapot";
// Begins with the separator because it is appended to kDesignFilter.
constexpr const char* kAnyFileFilter = "|All files|*";
constexpr const char* kNewDesignName = "Teapot.teapot";
constexpr const char* kNotSavedMessage = "Design not saved to \"%s\": %s";
constexpr const char* kUnsavedMessage = "Save the changes to \"%s\"?";
constexpr const char* kUnsavedDetail = "Without saving, they are lost.";
constexpr const char* kGoneMessage = "\"%s\" no longer exists. It was taken off the list of recent designs.";

} // namespace

DesignCommands::DesignCommands(wxWindow* parent, DesignEditor& editor, DesignDocument& document,
                               wxConfigBase& config)
    : recent(kRecentCount), parent(parent), editor(editor), document(document), config(config)
{
}

void DesignCommands::addItems(wxMenu& fileMenu)
{
    fileMenu.Append(wxID_OPEN, "&Open Design...\tCtrl+O");
    auto* recentMenu = new wxMenu;
    fileMenu.AppendSubMenu(recentMenu, "Open &Recent");
    // No accelerator: Ctrl+S stays File, Save.
    fileMenu.Append(kSaveDesignId, "Save &Design");
    fileMenu.Append(wxID_SAVEAS, "Save Design &As...\tCtrl+Shift+S");
    parent->Bind(wxEVT_MENU, [this](wxCommandEvent&) { open(); }, wxID_OPEN);
    // The history numbers its menu items from wxID_FILE1, so the difference is the index in the
    // list: wxID_FILE3 opens entry 2.
    parent->Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { openRecent(static_cast<std::size_t>(event.GetId() - wxID_FILE1)); },
        wxID_FILE1, wxID_FILE9);
    parent->Bind(wxEVT_MENU, [this](wxCommandEvent&) { save(); }, kSaveDesignId);
    parent->Bind(wxEVT_MENU, [this](wxCommandEvent&) { saveAs(); }, wxID_SAVEAS);

    // The menu is attached before loading, so that the loaded entries appear in it. Load reads
    // from the configuration's current group, which is then set back to the root for other users
    // of the same object.
    recent.UseMenu(recentMenu);
    config.SetPath(kRecentGroup);
    recent.Load(config);
    config.SetPath("/");
}

// The group is deleted and written afresh, so nothing of the previous list stays behind. Flush
// writes it out at once instead of at exit.
void DesignCommands::keepRecent()
{
    config.DeleteGroup(kRecentGroup);
    config.SetPath(kRecentGroup);
    recent.Save(config);
    config.SetPath("/");
    config.Flush();
}

void DesignCommands::remember(const std::string& path)
{
    // Kept as an absolute path, so that the entry still finds the file when the program is started
    // from another directory.
    wxFileName absolute(pathText(path));
    absolute.MakeAbsolute();
    recent.AddFileToHistory(absolute.GetFullPath());
    keepRecent();
}

void DesignCommands::openDesign(const std::string& path)
{
    // The file is read into a local design first. If reading throws, the editor, the document and
    // the recent list have not been touched.
    TeapotProperties design;
    ShowableDesign::read(path, design);
    editor.replaceDesign(design, true);
    document.savedAs(path);
    remember(path);
}

void DesignCommands::saveDesign(const std::string& path)
{
    const std::string text = DesignFile::format(document.record());
    FileReplacer::replaceContents(path, text.data(), text.size());
    document.savedAs(path);
    remember(path);
}

DesignDocument::Answer DesignCommands::ask() const
{
    wxMessageDialog question(parent, wxString::Format(kUnsavedMessage, pathText(document.name())), kUnsavedTitle,
                             wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetExtendedMessage(kUnsavedDetail);
    question.SetYesNoCancelLabels(wxString::FromUTF8("Save Design\u2026"), "Close &without Saving", "Cancel");
    switch (question.ShowModal()) {
    case wxID_YES:
        return DesignDocument::Answer::SaveDesign;
    case wxID_NO:
        return DesignDocument::Answer::CloseWithoutSaving;
    // Covers Cancel and a question dismissed in another way, so that closing the dialog never
    // counts as leave to drop the changes.
    default:
        return DesignDocument::Answer::Cancel;
    }
}

// DesignDocument decides whether to ask and what an answer leads to; this method carries out the
// step. Where that is a save, its result is returned, so a cancelled file dialog or a failed write
// also stops the command that wanted to go on.
bool DesignCommands::mayPutAway(DesignDocument::Command command)
{
    DesignDocument::Step step = DesignDocument::beforeDiscarding(command, document.state());
    if (step == DesignDocument::Step::Ask) {
        step = DesignDocument::afterAnswer(ask(), document.state());
    }
    switch (step) {
    case DesignDocument::Step::Proceed:
        return true;
    case DesignDocument::Step::SaveToFile:
        return saveTo(document.path());
    case DesignDocument::Step::SaveAs:
        return saveAs();
    default:
        return false;
    }
}

void DesignCommands::openChecked(const std::string& path)
{
    // Unsaved changes are settled before the file is read, so a save made here stands even if the
    // new design then proves unreadable.
    if (!mayPutAway(DesignDocument::Command::OpenDesign)) {
        return;
    }
    try {
        openDesign(path);
    } catch (const DesignFile::Error& error) {
        // The message shows no byte of the file raw; the current design stays.
        wxMessageBox(pathText(error.what()), kOpenTitle, wxOK | wxICON_ERROR, parent);
    }
}

void DesignCommands::open()
{
    wxFileDialog dialog(parent, kOpenTitle, folder(), "", wxString(kDesignFilter) + kAnyFileFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK) {
        openChecked(std::string(dialog.GetPath().fn_str()));
    }
}

void DesignCommands::openRecent(std::size_t index)
{
    // Copied before the entry is removed, as the message still needs the name.
    const wxString path = recent.GetHistoryFile(index);
    if (!wxFileExists(path)) {
        recent.RemoveFileFromHistory(index);
        keepRecent();
        wxMessageBox(wxString::Format(kGoneMessage, path), kRecentTitle, wxOK | wxICON_WARNING, parent);
        return;
    }
    openChecked(std::string(path.fn_str()));
}

bool DesignCommands::save()
{
    return document.state().titled ? saveTo(document.path()) : saveAs();
}

bool DesignCommands::saveAs()
{
    const wxString name = document.state().titled ? pathText(document.name()) : wxString(kNewDesignName);
    wxFileDialog dialog(parent, kSaveAsTitle, folder(), name, kDesignFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return false;
    }
    std::string path(dialog.GetPath().fn_str());
    // Only a name without an extension is completed: "Pot" gets the design extension, while
    // "Pot.txt" stays as typed.
    if (std::filesystem::path(path).extension().empty()) {
        path += DesignFile::kExtension;
    }
    // The dialog's own overwrite prompt knew only the name as typed. The completed path may be
    // another file that exists, so both are handed over before anything is written.
    if (!ReplaceQuestion::mayReplace(parent, kSaveAsTitle, pathText(path), dialog.GetPath())) {
        return false;
    }
    return saveTo(path);
}

bool DesignCommands::saveTo(const std::string& path)
{
    try {
        saveDesign(path);
    } catch (const std::runtime_error& failure) {
        const wxString reason = pathText(failure.what());
        wxMessageBox(wxString::Format(kNotSavedMessage, pathText(path), reason), kSaveTitle, wxOK | wxICON_ERROR,
                     parent);
        return false;
    }
    return true;
}

// The file dialogs start in the design's folder, else in the working directory.
wxString DesignCommands::folder() const
{
    if (!document.state().titled) {
        return wxGetCwd();
    }
    wxFileName design(pathText(document.path()));
    // A bare file name has no folder part; made absolute, "pot.teapot" gives the working directory
    // instead of an empty text.
    design.MakeAbsolute();
    return design.GetPath();
}
