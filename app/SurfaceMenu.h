#pragma once

#include "render/SurfaceMode.h"

class CurvatureLegend;
class WxCustomCanvas;
class wxFrame;
class wxMenu;

// View, Surface: how the surface is coloured (lit, zebra stripes, mean or Gaussian curvature),
// a view setting, not a step to undo; and the curvature maps' legend in the view's corner.
class SurfaceMenu {
public:
    // Lit, Zebra, Mean Curvature and Gaussian Curvature, in this order.
    static constexpr int kFirstId = 6210;

    // The items go into the View menu; their commands are bound on the window that shows it.
    SurfaceMenu(wxFrame& window, wxMenu& viewMenu);

    // The drawing the modes colour and the legend sits in, once it exists.
    void showIn(WxCustomCanvas& drawing);

    // The legend follows the scale of the surface just rebuilt.
    void followRebuild();
    // Colours the surface as the mode says from the next frame on.
    void choose(SurfaceMode mode);

    CurvatureLegend* legend = nullptr;

private:
    void showLegend();

    wxFrame& window;
    WxCustomCanvas* canvas = nullptr;
};
