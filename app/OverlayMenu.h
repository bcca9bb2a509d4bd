#pragma once

#include <array>
#include <cstddef>

class SeamLegend;
class WxCustomCanvas;
class wxFrame;
class wxMenu;

// What the view can show over the surface, each a check item in the View menu and off at start:
// the seams in their classes' colours, with their legend, and the curvature combs.
class OverlayMenu {
public:
    enum class Overlay { Seams, Comb };
    static constexpr std::size_t kOverlayCount = 2;
    // In Overlay order.
    static constexpr int kFirstId = 6220;

    // The items go into the View menu; their commands are bound on the window that shows it.
    OverlayMenu(wxFrame& window, wxMenu& viewMenu);

    // The drawing the overlays are drawn in and their legends sit in, once it exists.
    void showIn(WxCustomCanvas& drawing);
    // The overlays follow the generation just made, in the frame that shows it.
    void followRebuild();
    // Shows or hides an overlay from the next frame on.
    void show(Overlay overlay, bool on);
    bool shown(Overlay overlay) const { return showing[static_cast<std::size_t>(overlay)]; }

    SeamLegend* seamLegend = nullptr;

private:
    // The renderer's lines from the overlays shown, over the app's generation.
    void giveLines();

    wxFrame& window;
    WxCustomCanvas* canvas = nullptr;
    std::array<bool, kOverlayCount> showing{};
};
