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

// Whether the solid is offered, as the row shows it, and filled or the vessel with its options.
struct Offer {
    bool checked;
    bool checkable;
    bool heightEditable;
    bool kindChoosable; // "Filled solid" or "Vessel with lid"
    bool vesselEditable; // its wall and clearance

    bool operator==(const Offer& other) const
    {
        return checked == other.checked && checkable == other.checkable && heightEditable == other.heightEditable &&
               kindChoosable == other.kindChoosable && vesselEditable == other.vesselEditable;
    }
};

void PrintTo(const Offer& offer, std::ostream* out)
{
    *out << "{checked " << offer.checked << ", checkable " << offer.checkable << ", height editable "
         << offer.heightEditable << ", kind choosable " << offer.kindChoosable << ", vessel editable "
         << offer.vesselEditable << "}";
}

// The open Export As dialog, its row's Solid box, fields and the solid's two kinds, as the toolkit
// shows them; null while there is none. (The native file dialog is none of the toolkit's top-level
// windows.)
struct OpenRow {
    GtkFileChooser* chooser = nullptr;
    GtkWidget* solid = nullptr;
    GtkWidget* filled = nullptr;
    GtkWidget* vessel = nullptr;
    // The density's, the height's, the wall's and the clearance's, in the row's order.
    std::vector<GtkWidget*> fields;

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

    // The row's check box is the Solid box; its radio buttons are filled, then the vessel.
    static void sort(GtkWidget* widget, gpointer data)
    {
        auto* row = static_cast<OpenRow*>(data);
        if (GTK_IS_RADIO_BUTTON(widget)) {
            (row->filled == nullptr ? row->filled : row->vessel) = widget;
        } else if (GTK_IS_CHECK_BUTTON(widget)) {
            row->solid = widget;
        } else if (GTK_IS_ENTRY(widget)) {
            row->fields.push_back(widget);
        } else if (GTK_IS_CONTAINER(widget)) {
            gtk_container_forall(GTK_CONTAINER(widget), &OpenRow::sort, data);
        }
    }

    bool complete() const { return solid != nullptr && vessel != nullptr && fields.size() == 4; }

    // Picks the format's filter in the file chooser, as its filter menu does.
    void pick(const char* extension) const
    {
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        const std::size_t index = ExportFormat::forPath(std::string("x.") + extension)->index();
        gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, static_cast<guint>(index))));
        g_slist_free(filters);
    }

    void click(GtkWidget* OpenRow::*button) const { gtk_button_clicked(GTK_BUTTON(this->*button)); }

    Offer offer() const
    {
        const bool wall = gtk_widget_is_sensitive(fields[2]) != FALSE;
        EXPECT_EQ(gtk_widget_is_sensitive(fields[3]) != FALSE, wall) << "the clearance as the wall";
        EXPECT_EQ(gtk_widget_is_sensitive(filled), gtk_widget_is_sensitive(vessel)) << "the kinds together";
        return {gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(solid)) != FALSE,
                gtk_widget_is_sensitive(solid) != FALSE, gtk_widget_is_sensitive(fields[1]) != FALSE,
                gtk_widget_is_sensitive(vessel) != FALSE, wall};
    }

    void cancel() const { gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL); }
};

// Offered without the solid on STL, the row follows each filter picked: the solid fixed on for 3MF
// and off for the formats without solids, the person's own choice for STL and STEP, kept while a
// format fixes the box. Filled or the vessel is offered with the solid, the vessel's wall and
// clearance while it is chosen.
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
        GtkWidget* OpenRow::*click; // after picking the filter, or null
        Offer offer;
    };
    const Step steps[] = {
        {"stl", nullptr, {false, true, false, false, false}},
        {"3mf", nullptr, {true, false, true, true, false}},
        {"dae", nullptr, {false, false, false, false, false}},
        {"step", nullptr, {false, true, false, false, false}},
        {"stl", &OpenRow::solid, {true, true, true, true, false}},
        {"igs", nullptr, {false, false, false, false, false}},
        {"3mf", nullptr, {true, false, true, true, false}},
        {"step", nullptr, {true, true, true, true, false}},
        {"step", &OpenRow::vessel, {true, true, true, true, true}},
        {"dae", nullptr, {false, false, false, false, false}},
        {"3mf", nullptr, {true, false, true, true, true}},
        {"stl", &OpenRow::solid, {false, true, false, false, false}},
        {"3mf", &OpenRow::filled, {true, false, true, true, false}},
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
        if (row.complete()) {
            first = row.offer();
            for (const Step& step : steps) {
                row.pick(step.filter);
                if (step.click != nullptr) {
                    row.click(step.click);
                }
                offered.push_back(row.offer());
            }
        }
        row.cancel();
    });
    poll.Start(kPollMilliseconds);
    bool exported = false;
    ExportAsDialog::run(&shell.frame(), *config, [&](const ExportAsDialog::Choice&) {
        exported = true;
        return wxString();
    });
    config.reset();
    fs::remove_all(folder);

    ASSERT_TRUE(first) << "no Solid box, kinds and fields below the file chooser";
    EXPECT_EQ(*first, (Offer {false, true, false, false, false})) << "as offered";
    ASSERT_EQ(offered.size(), std::size(steps));
    for (std::size_t i = 0; i < offered.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + ": " + steps[i].filter);
        EXPECT_EQ(offered[i], steps[i].offer);
    }
    EXPECT_FALSE(exported);
}

} // namespace
