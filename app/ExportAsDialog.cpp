#include "app/ExportAsDialog.h"

#include "app/ExportOptionsControl.h"
#include "app/ReplaceQuestion.h"
#include "export/ExportCancelled.h"
#include "export/ExportFormat.h"

#include <gtk/gtk.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <stdexcept>

namespace {

constexpr const char* kDefaultName = "Teapot";
constexpr const char* kExportedMessage = "Teapot Exported to File: \"%s\"";
constexpr const char* kNotExportedMessage = "Teapot Not Exported to File: \"%s\"";

// The format of the filter the file chooser shows, null for none, offers the solid or not.
void followFilter(GtkFileChooser* chooser, GParamSpec*, ExportOptionsControl* options)
{
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    const gint shown = g_slist_index(filters, gtk_file_chooser_get_filter(chooser));
    g_slist_free(filters);
    options->offerFor(shown >= 0 ? ExportFormat::at(static_cast<std::size_t>(shown)) : nullptr);
}

// The chooser gives its extra row no more width than the dialog opens with, clipping the row's end
// (the vessel's fields): the dialog is made at least as much wider as the row lacks.
void widenToRow(GtkWidget* widget, GdkRectangle* allocation, wxWindow* row)
{
    const int lacking = row->GetBestSize().GetWidth() - allocation->width;
    if (lacking <= 0) {
        return;
    }
    GtkWidget* window = gtk_widget_get_toplevel(widget);
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    gtk_widget_set_size_request(window, width + lacking, -1);
}

// The row is made when the dialog is shown.
void followRowWidth(GtkWidget*, wxFileDialog* dialog)
{
    wxWindow* row = dialog->GetExtraControl();
    if (row != nullptr) {
        g_signal_connect(row->GetHandle(), "size-allocate", G_CALLBACK(&widenToRow), row);
    }
}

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

ExportAsDialog::Choice ExportAsDialog::accept(const wxString& path, int filterIndex, const ExportSettings& asked)
{
    const ExportFormat* filter = ExportFormat::at(static_cast<std::size_t>(filterIndex));
    const std::string typed = path.utf8_string();
    const ExportFormat& format = ExportFormat::forChoice(typed, filter != nullptr ? *filter : *ExportFormat::begin());
    const std::string written = format.completePath(typed);
    ExportSettings settings = asked;
    settings.folder = wxFileName(wxString::FromUTF8(written)).GetPath();
    settings.format = &format;
    settings.solid = format.solid == SolidOffer::Always || (format.solid == SolidOffer::Optional && asked.solid);
    return {written, settings};
}

void ExportAsDialog::remember(wxConfigBase& config, const Choice& choice)
{
    ExportSettings kept = choice.settings;
    const ExportSettings before = ExportSettings::read(config);
    // A format without a choice of solid leaves the last choice as it was, and so does a mesh the
    // solid's options, and a filled solid the vessel's.
    if (choice.settings.format->solid != SolidOffer::Optional) {
        kept.solid = before.solid;
    }
    if (!choice.settings.solid) {
        kept.heightMm = before.heightMm;
        kept.vessel = before.vessel;
    }
    if (!choice.settings.solid || !choice.settings.vessel) {
        kept.wallMm = before.wallMm;
        kept.clearanceMm = before.clearanceMm;
    }
    kept.write(config);
    config.Flush();
}

std::optional<ExportAsDialog::Choice> ExportAsDialog::ask(wxWindow* parent, const ExportSettings& offered)
{
    // The name carries the offered format's extension from the start: the dialog would otherwise
    // show the first filter's, and the name's extension decides.
    const wxString name = wxString::Format("%s.%s", kDefaultName, offered.format->extension);
    ExportOptionsControl options(offered);
    wxFileDialog dialog(parent, kTitle, offered.folder, name, wildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.SetFilterIndex(static_cast<int>(offered.format->index()));
    dialog.SetCustomizeHook(options);
    // The toolkit tells neither the hook nor the update events of a changed filter; the chooser's
    // own property does.
    auto* chooser = GTK_FILE_CHOOSER(dialog.GetHandle());
    const gulong following = g_signal_connect(chooser, "notify::filter", G_CALLBACK(&followFilter), &options);
    const gulong widening = g_signal_connect(chooser, "map", G_CALLBACK(&followRowWidth), &dialog);
    const int answer = dialog.ShowModal();
    g_signal_handler_disconnect(chooser, widening);
    g_signal_handler_disconnect(chooser, following);
    if (answer != wxID_OK) {
        return std::nullopt;
    }
    const Choice choice = accept(dialog.GetPath(), dialog.GetFilterIndex(), options.settings());
    if (!ReplaceQuestion::mayReplace(parent, kTitle, wxString::FromUTF8(choice.path), dialog.GetPath())) {
        return std::nullopt;
    }
    return choice;
}

// The confirmation only follows a file that was written; a failure says why, and the previous
// file is still there.
void ExportAsDialog::run(wxWindow* parent, wxConfigBase& config, const Export& exportTo)
{
    const std::optional<Choice> choice = ask(parent, ExportSettings::read(config));
    if (!choice) {
        return;
    }
    const wxString path = wxString::FromUTF8(choice->path);
    wxString note;
    try {
        note = exportTo(*choice);
    } catch (const ExportCancelled&) {
        return;
    } catch (const std::runtime_error& failure) {
        wxMessageDialog report(parent, wxString::Format(kNotExportedMessage, path), kTitle, wxOK | wxICON_ERROR);
        report.SetExtendedMessage(wxString::FromUTF8(failure.what()));
        report.ShowModal();
        return;
    }
    remember(config, *choice);
    wxMessageDialog confirmation(parent, wxString::Format(kExportedMessage, path), kTitle, wxOK);
    if (!note.empty()) {
        confirmation.SetExtendedMessage(note);
    }
    confirmation.ShowModal();
}
