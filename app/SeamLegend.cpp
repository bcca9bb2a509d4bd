#include "app/SeamLegend.h"

#include "model/SeamFinder.h"
#include "model/SeamLines.h"

#include <wx/dcbuffer.h>

#include <gtk/gtk.h>

#include <array>

namespace {

constexpr int kPadding = 6;
constexpr int kSwatch = 12;
constexpr const char* kTitle = "Seams";

struct LegendRow {
    SeamClass seamClass;
    wxString text;
};

std::array<LegendRow, 4> legendRows()
{
    return {{
        {SeamClass::G2, wxString::Format("G2: curvature within %g", SeamFinder::kCurvatureTolerance)},
        {SeamClass::G1,
         wxString::Format(wxString::FromUTF8("G1: normals within %g\u00b0"), SeamFinder::kAngleTolerance)},
        {SeamClass::G0, wxString::Format("G0: positions within %g", SeamFinder::kCoincidence)},
        {SeamClass::Gap, wxString::Format("Gap: apart by up to %g", SeamFinder::kGapReach)},
    }};
}

wxColour toColour(const std::array<float, 3>& colour)
{
    const auto channel = [](float c) { return static_cast<unsigned char>(c * 255.0f + 0.5f); };
    return wxColour(channel(colour[0]), channel(colour[1]), channel(colour[2]));
}

} // namespace

SeamLegend::SeamLegend(wxWindow* view)
    : wxWindow(view, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), wxBORDER_SIMPLE, "SeamLegend")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A window of its own on the X server, so that the view's Vulkan frames leave it uncovered and
    // an exported image leaves it out.
    gtk_widget_realize(m_widget);
    gdk_window_ensure_native(gtk_widget_get_window(m_wxwindow != nullptr ? m_wxwindow : m_widget));
    Bind(wxEVT_PAINT, &SeamLegend::OnPaint, this);
    view->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeInCorner();
        event.Skip();
    });
    placeInCorner();
    Hide();
}

void SeamLegend::placeInCorner()
{
    const wxSize view = GetParent()->GetClientSize();
    Move(view.x - kWidth - kMargin, view.y - kHeight - kMargin);
}

void SeamLegend::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(GetFont());
    const int line = dc.GetCharHeight() + 2;
    dc.DrawText(kTitle, kPadding, kPadding / 2);
    int top = kPadding / 2 + line;
    for (const LegendRow& row : legendRows()) {
        const wxColour colour = toColour(SeamLines::colourOf(row.seamClass));
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(kPadding, top + (line - kSwatch) / 2, kSwatch, kSwatch);
        dc.DrawText(row.text, 2 * kPadding + kSwatch, top);
        top += line;
    }
}
