/*
 * A GLib timer scans the process's top-level GTK windows and, for a visible message box with an OK
 * button, passes title and text to the callback before it sends the OK response. The callback runs
 * on the main loop, so it must not block.
 */
#include "tests/support/DialogCloser.h"

#include <gtk/gtk.h>

namespace {

constexpr guint kPollMilliseconds = 50;

// g_object_get hands over a copy of the string, which must be freed here; a null property becomes
// "".
std::string textProperty(GObject* object, const char* name)
{
    gchar* value = nullptr;
    g_object_get(object, name, &value, nullptr);
    std::string text = value != nullptr ? value : "";
    g_free(value);
    return text;
}

gboolean closeMessageDialogs(gpointer data)
{
    // The timer can be set up before GTK has opened its display.
    if (gdk_display_get_default() == nullptr) {
        return G_SOURCE_CONTINUE;
    }
    auto* seen = static_cast<DialogCloser::Seen*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        // Questions (no OK button) are left to the test, which answers them as a person would.
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget) ||
            gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_OK) == nullptr) {
            continue;
        }
        const gchar* title = gtk_window_get_title(GTK_WINDOW(widget));
        std::string text = textProperty(G_OBJECT(widget), "text");
        const std::string secondary = textProperty(G_OBJECT(widget), "secondary-text");
        if (!secondary.empty()) {
            text += "\n" + secondary;
        }
        (*seen)(title != nullptr ? title : "", text);
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
}

} // namespace

void DialogCloser::start(Seen seen)
{
    // Never deleted: the timer never ends itself and needs the callback on each tick.
    g_timeout_add(kPollMilliseconds, &closeMessageDialogs, new Seen(std::move(seen)));
}
