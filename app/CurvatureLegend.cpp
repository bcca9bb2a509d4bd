/*
 * Draws a titled colour bar with the values at its ends, for the two curvature modes alone.
 * showScale stores the texts, puts the legend in its corner, shows it and asks for a repaint;
 * OnPaint then draws from the stored texts.
 */
#include "app/CurvatureLegend.h"

#include <wx/dcbuffer.h>

#include <cstdio>

namespace {

constexpr int kPadding = 6;
constexpr int kBarHeight = 14;
constexpr const char* kMeanTitle = "Mean curvature";
constexpr const char* kGaussianTitle = "Gaussian curvature";

// Gives three significant digits and always a sign: 0.12345 becomes "+0.123" and -1234.5 becomes
// "-1.23e+03".
wxString endText(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%+.3g", value);
    return text;
}

} // namespace

CurvatureLegend::CurvatureLegend(wxWindow* view)
    : CornerLegend(view, wxSize(kWidth, kHeight), Corner::BottomLeft, "CurvatureLegend")
{
    Bind(wxEVT_PAINT, &CurvatureLegend::OnPaint, this);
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
        // Dividing by one less than the width makes the first column exactly -1 and the last +1:
        // in a bar of 199 columns, column 99 gives 0, the middle of the scale.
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
