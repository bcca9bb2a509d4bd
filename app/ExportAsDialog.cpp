#include "app/ExportAsDialog.h"

#include "app/ExportOptionsControl.h"
#include "app/ReplaceQuestion.h"
#include "export/ExportCancelled.h"
#include "export/ExportFormat.h"
#include "export/SolidExporter.h"
#include "model/Tessellation.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <stdexcept>

namespace {

constexpr const char* kDefaultName = "Teapot";
constexpr const char* kExportedMessage = "Teapot Exported to File: \"%s\"";
constexpr const char* kNotExportedMessage = "Teapot Not Exported to File: \"%s\"";

} // namespace

wxString ExportAsDialog::wildcard()
{
    wxString filters;
    for (const ExportFormat* format = ExportFormat::begin(); format != ExportFormat::end(); ++format) {
        filters += wxString::Format("%s%s (%s)|%s", filters.empty() ? "" : "|", format->description,
                                    format->patterns(), format->patterns());
    }
    return filters;
}

wxString ExportAsDialog::offeredFolder(const wxConfigBase& config)
{
    const wxString folder = config.Read(kFolderKey, wxString());
    return !folder.empty() && wxDirExists(folder) ? folder : wxGetCwd();
}

int ExportAsDialog::offeredFilter(const wxConfigBase& config)
{
    const wxString extension = config.Read(kFormatKey, wxString());
    const ExportFormat* format = ExportFormat::forPath(std::string("x.") + extension.utf8_string());
    return format != nullptr ? static_cast<int>(format->index()) : 0;
}

ExportAsDialog::Options ExportAsDialog::offeredOptions(const wxConfigBase& config)
{
    const double height = config.ReadDouble(kHeightKey, SolidExporter::kDefaultHeightMm);
    const bool inRange = height >= SolidExporter::kMinHeightMm && height <= SolidExporter::kMaxHeightMm;
    return {kGridSize, config.ReadBool(kSolidKey, false), inRange ? height : SolidExporter::kDefaultHeightMm};
}

ExportAsDialog::Choice ExportAsDialog::accept(const wxString& path, int filterIndex, const Options& options)
{
    const ExportFormat* filter = ExportFormat::at(static_cast<std::size_t>(filterIndex));
    const std::string typed = path.utf8_string();
    const ExportFormat& format = ExportFormat::forChoice(typed, filter != nullptr ? *filter : *ExportFormat::begin());
    const bool solid = format.solid == SolidOffer::Always || (format.solid == SolidOffer::Optional && options.solid);
    return {format.completePath(typed), &format, options.density, solid, options.heightMm};
}

void ExportAsDialog::remember(wxConfigBase& config, const Choice& choice)
{
    config.Write(kFolderKey, wxFileName(wxString::FromUTF8(choice.path)).GetPath());
    config.Write(kFormatKey, wxString(choice.format->extension));
    // A format without a choice of solid leaves the last choice as it was.
    if (choice.format->solid == SolidOffer::Optional) {
        config.Write(kSolidKey, choice.solid);
    }
    if (choice.solid) {
        config.Write(kHeightKey, choice.heightMm);
    }
    config.Flush();
}

std::optional<ExportAsDialog::Choice> ExportAsDialog::ask(wxWindow* parent, wxConfigBase& config)
{
    // The name carries the offered format's extension from the start: the dialog would otherwise
    // show the first filter's, and the name's extension decides.
    const int filter = offeredFilter(config);
    const wxString name = wxString::Format("%s.%s", kDefaultName, ExportFormat::at(static_cast<std::size_t>(filter))->extension);
    wxFileDialog dialog(parent, kTitle, offeredFolder(config), name, wildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.SetFilterIndex(filter);
    dialog.SetExtraControlCreator(&ExportOptionsControl::create);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    const auto* extra = dynamic_cast<const ExportOptionsControl*>(dialog.GetExtraControl());
    const Choice choice = accept(dialog.GetPath(), dialog.GetFilterIndex(),
                                 extra != nullptr ? extra->options() : offeredOptions(config));
    if (!ReplaceQuestion::mayReplace(parent, kTitle, wxString::FromUTF8(choice.path), dialog.GetPath())) {
        return std::nullopt;
    }
    return choice;
}

// The confirmation only follows a file that was written; a failure says why, and the previous
// file is still there.
void ExportAsDialog::run(wxWindow* parent, wxConfigBase& config, const Export& exportTo)
{
    const std::optional<Choice> choice = ask(parent, config);
    if (!choice) {
        return;
    }
    const wxString path = wxString::FromUTF8(choice->path);
    try {
        exportTo(*choice);
    } catch (const ExportCancelled&) {
        return;
    } catch (const std::runtime_error& failure) {
        wxMessageDialog report(parent, wxString::Format(kNotExportedMessage, path), kTitle, wxOK | wxICON_ERROR);
        report.SetExtendedMessage(wxString::FromUTF8(failure.what()));
        report.ShowModal();
        return;
    }
    remember(config, *choice);
    wxMessageDialog(parent, wxString::Format(kExportedMessage, path), kTitle, wxOK).ShowModal();
}
