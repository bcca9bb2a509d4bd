#include "app/ExportAsDialog.h"
#include "app/ExportSettings.h"
#include "app/WxCustomFrame.h"
#include "export/ExportFormat.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/fileconf.h>
#include <wx/timer.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The row below Export As' file chooser, in the real dialog opened from the main window in-process:
// the filter a person picks decides whether the solid is offered.
namespace {

namespace fs = std::filesystem;

constexpr int kPollMilliseconds = 50;

// Whether the solid is offered, as the row shows it.
struct Offer {
    bool checked;
    bool checkable;
    bool heightEditable;

    bool operator==(const Offer& other) const
    {
        return checked == other.checked && checkable == other.checkable && heightEditable == other.heightEditable;
    }
};

void PrintTo(const Offer& offer, std::ostream* out)
{
    *out << "{checked " << offer.checked << ", checkable " << offer.checkable << ", height editable "
         << offer.heightEditable << "}";
}

// The open Export As dialog, its row's Solid box and Height field, as the toolkit shows them; null
// while there is none. (The native file dialog is none of the toolkit's top-level windows.)
struct OpenRow {
    GtkFileChooser* chooser = nullptr;
    GtkWidget* solid = nullptr;
    GtkWidget* height = nullptr;

    static OpenRow find()
    {
        OpenRow row;
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_visible(window)) {
                row.chooser = GTK_FILE_CHOOSER(window);
            }
        }
        g_list_free(windows);
        if (row.chooser != nullptr && gtk_file_chooser_get_extra_widget(row.chooser) != nullptr) {
            gtk_container_forall(GTK_CONTAINER(gtk_file_chooser_get_extra_widget(row.chooser)), &OpenRow::sort, &row);
        }
        return row;
    }

    // The row's check box is the Solid box; its last field the height's.
    static void sort(GtkWidget* widget, gpointer data)
    {
        auto* row = static_cast<OpenRow*>(data);
        if (GTK_IS_CHECK_BUTTON(widget)) {
            row->solid = widget;
        } else if (GTK_IS_ENTRY(widget)) {
            row->height = widget;
        } else if (GTK_IS_CONTAINER(widget)) {
            gtk_container_forall(GTK_CONTAINER(widget), &OpenRow::sort, data);
        }
    }

    // Picks the format's filter in the file chooser, as its filter menu does.
    void pick(const char* extension) const
    {
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        const std::size_t index = ExportFormat::forPath(std::string("x.") + extension)->index();
        gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, static_cast<guint>(index))));
        g_slist_free(filters);
    }

    void clickSolid() const { gtk_button_clicked(GTK_BUTTON(solid)); }

    Offer offer() const
    {
        return {gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(solid)) != FALSE, gtk_widget_is_sensitive(solid) != FALSE,
                gtk_widget_is_sensitive(height) != FALSE};
    }

    void cancel() const { gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL); }
};

// Offered without the solid on STL, the row follows each filter picked: the solid fixed on for 3MF
// and off for the formats without solids, the person's own choice for STL and STEP, kept while a
// format fixes the box.
TEST(ExportAsRow, TheSolidIsOfferedAsThePickedFilterAllows)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const std::string folder = makeTemporaryDirectory();
    auto config = std::make_unique<wxFileConfig>("kettlewright-test", wxEmptyString, folder + "/config", wxEmptyString,
                                                 wxCONFIG_USE_LOCAL_FILE);
    config->Write(ExportSettings::kFormatKey, "stl");
    config->Write(ExportSettings::kSolidKey, false);

    struct Step {
        const char* filter;
        bool click; // on the Solid box, after picking the filter
        Offer offer;
    };
    const Step steps[] = {
        {"stl", false, {false, true, false}}, {"3mf", false, {true, false, true}},
        {"dae", false, {false, false, false}}, {"step", false, {false, true, false}},
        {"stl", true, {true, true, true}},    {"igs", false, {false, false, false}},
        {"3mf", false, {true, false, true}},  {"step", false, {true, true, true}},
    };
    std::optional<Offer> first;
    std::vector<Offer> offered;
    // Polled from the dialog's own loop: once the dialog is open, looks at its row through the
    // steps, then cancels it.
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const OpenRow row = OpenRow::find();
        if (row.chooser == nullptr) {
            return;
        }
        poll.Stop();
        if (row.solid != nullptr && row.height != nullptr) {
            first = row.offer();
            for (const Step& step : steps) {
                row.pick(step.filter);
                if (step.click) {
                    row.clickSolid();
                }
                offered.push_back(row.offer());
            }
        }
        row.cancel();
    });
    poll.Start(kPollMilliseconds);
    bool exported = false;
    ExportAsDialog::run(&shell.frame(), *config, [&](const ExportAsDialog::Choice&) { exported = true; });
    config.reset();
    fs::remove_all(folder);

    ASSERT_TRUE(first) << "no Solid box and Height field below the file chooser";
    EXPECT_EQ(*first, (Offer {false, true, false})) << "as offered";
    ASSERT_EQ(offered.size(), std::size(steps));
    for (std::size_t i = 0; i < offered.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + steps[i].filter);
        EXPECT_EQ(offered[i], steps[i].offer);
    }
    EXPECT_FALSE(exported);
}

} // namespace
