#include "app/CurvatureLegend.h"

#include <wx/dcbuffer.h>

#include <gtk/gtk.h>

#include <cstdio>

namespace {

constexpr int kPadding = 6;
constexpr int kBarHeight = 14;
constexpr const char* kMeanTitle = "Mean curvature";
constexpr const char* kGaussianTitle = "Gaussian curvature";

wxString endText(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%+.3g", value);
    return text;
}

wxColour toColour(const Colour& colour)
{
    const auto channel = [](float c) { return static_cast<unsigned char>(c * 255.0f + 0.5f); };
    return wxColour(channel(colour[0]), channel(colour[1]), channel(colour[2]));
}

} // namespace

CurvatureLegend::CurvatureLegend(wxWindow* view)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), wxBORDER_SIMPLE, "CurvatureLegend")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A window of its own on the X server, so that the view's Vulkan frames, presented into the
    // view's window, leave it uncovered.
    gtk_widget_realize(m_widget);
    gdk_window_ensure_native(gtk_widget_get_window(m_wxwindow != nullptr ? m_wxwindow : m_widget));
    Bind(wxEVT_PAINT, &CurvatureLegend::OnPaint, this);
    // The view keeps its legend in its corner whatever its size.
    view->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeInCorner();
        event.Skip();
    });
    Hide();
}

void CurvatureLegend::showScale(SurfaceMode mode, double end)
{
    const bool map = mode == SurfaceMode::MeanCurvature || mode == SurfaceMode::GaussianCurvature;
    if (!map) {
        Hide();
        return;
    }
    title = mode == SurfaceMode::MeanCurvature ? kMeanTitle : kGaussianTitle;
    lowText = endText(-end);
    highText = endText(end);
    placeInCorner();
    Show();
    Refresh();
}

void CurvatureLegend::placeInCorner()
{
    const wxSize view = GetParent()->GetClientSize();
    Move(kMargin, view.y - kHeight - kMargin);
}

void CurvatureLegend::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(GetFont());

    dc.DrawText(title, kPadding, kPadding / 2);
    const int barTop = kPadding / 2 + dc.GetCharHeight() + 2;
    const int barWidth = size.x - 2 * kPadding;
    for (int x = 0; x < barWidth; ++x) {
        const float value = 2.0f * static_cast<float>(x) / static_cast<float>(barWidth - 1) - 1.0f;
        dc.SetPen(wxPen(toColour(DivergingScale::colourAt(value))));
        dc.DrawLine(kPadding + x, barTop, kPadding + x, barTop + kBarHeight);
    }
    const int textTop = barTop + kBarHeight + 1;
    dc.DrawText(lowText, kPadding, textTop);
    const wxString zero = "0";
    dc.DrawText(zero, (size.x - dc.GetTextExtent(zero).x) / 2, textTop);
    dc.DrawText(highText, size.x - kPadding - dc.GetTextExtent(highText).x, textTop);
}
