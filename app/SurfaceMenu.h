#pragma once

#include "render/SurfaceMode.h"

class CurvatureLegend;
class WxCustomFrame;
class wxMenu;

// View, Surface: how the surface is coloured (lit, zebra stripes, mean or Gaussian curvature),
// a view setting, not a step to undo; and the curvature maps' legend in the view's corner.
class SurfaceMenu {
public:
    // Lit, Zebra, Mean Curvature and Gaussian Curvature, in this order.
    static constexpr int kFirstId = 6210;

    SurfaceMenu(WxCustomFrame& frame, wxMenu& viewMenu);

    // The legend follows the scale of the surface just rebuilt.
    void followRebuild();
    // Colours the surface as the mode says from the next frame on.
    void choose(SurfaceMode mode);

    CurvatureLegend* legend = nullptr;

private:
    void showLegend();

    WxCustomFrame& frame;
};
