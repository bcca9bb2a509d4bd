#pragma once

#include "app/CornerLegend.h"

class wxPaintEvent;

// The seams' colours in a corner of the view, each with its class and the tolerance that decides it.
class SeamLegend : public CornerLegend {
public:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 102;

    explicit SeamLegend(wxWindow* view);

private:
    void OnPaint(wxPaintEvent& event);
};
