/*
 * Paints a title and one row per seam class, a coloured square with its text, on black. The
 * colours come from SeamLines and the limits from SeamFinder, so a change there shows up here
 * without an edit. OnPaint redraws everything each time and keeps no state between paints.
 */
#include "app/SeamLegend.h"

#include "model/SeamFinder.h"
#include "model/SeamLines.h"

#include <wx/dcbuffer.h>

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

} // namespace

SeamLegend::SeamLegend(wxWindow* view)
    : CornerLegend(view, wxSize(kWidth, kHeight), Corner::BottomRight, "SeamLegend")
{
    Bind(wxEVT_PAINT, &SeamLegend::OnPaint, this);
    placeInCorner();
}

void SeamLegend::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(GetFont());
    // The font sets the row height: with characters 16 high a row takes 18, the title starts at 3,
    // the rows at 21, 39, 57 and 75, and the last ends at 93.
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
