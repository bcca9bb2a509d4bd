#pragma once

#include "app/CornerLegend.h"

#include "render/SurfaceMode.h"

class wxPaintEvent;

// The colour scale of a curvature map in a corner of the view: its colours from the negative end
// through zero to the positive end, and the values at both ends.
class CurvatureLegend : public CornerLegend {
public:
    static constexpr int kWidth = 210;
    static constexpr int kHeight = 58;

    explicit CurvatureLegend(wxWindow* view);

    // Shows the scale of a curvature map, ending at ±end; hides the legend in the other modes.
    void showScale(SurfaceMode mode, double end);

    // The texts at the scale's ends and its title, as drawn.
    wxString title;
    wxString lowText;
    wxString highText;

private:
    void OnPaint(wxPaintEvent& event);
};
