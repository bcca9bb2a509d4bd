/*
 * Makes a child window with a native window of its own and moves it back to its lower corner
 * whenever the parent view changes size. It starts hidden; placing and showing it for its content
 * is left to the derived class.
 */
#include "app/CornerLegend.h"

#include <gtk/gtk.h>

CornerLegend::CornerLegend(wxWindow* view, const wxSize& size, Corner corner, const wxString& name)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, size, wxBORDER_SIMPLE, name), corner(corner)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The GDK window exists only once the widget is realized, so this has to come before it is
    // made native.
    gtk_widget_realize(m_widget);
    gdk_window_ensure_native(gtk_widget_get_window(m_wxwindow != nullptr ? m_wxwindow : m_widget));
    view->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeInCorner();
        event.Skip();
    });
    Hide();
}

wxColour CornerLegend::toColour(const std::array<float, 3>& colour)
{
    const auto channel = [](float c) { return static_cast<unsigned char>(c * 255.0f + 0.5f); };
    return wxColour(channel(colour[0]), channel(colour[1]), channel(colour[2]));
}

void CornerLegend::placeInCorner()
{
    const wxSize view = GetParent()->GetClientSize();
    const wxSize size = GetSize();
    const int x = corner == Corner::BottomLeft ? kMargin : view.x - size.x - kMargin;
    Move(x, view.y - size.y - kMargin);
}
