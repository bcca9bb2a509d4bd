#pragma once

#include <wx/window.h>

class wxPaintEvent;

// The seams' colours in a corner of the view, each with its class and the tolerance that decides it.
class SeamLegend : public wxWindow {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 102;
    static constexpr int kMargin = 10;

    explicit SeamLegend(wxWindow* view);

private:
    void placeInCorner();
    void OnPaint(wxPaintEvent& event);
};
