/*
 * Switches line overlays on and off from the View menu and passes their lines to the renderer. A
 * menu event goes to show, which records the state, updates the check mark and the seam legend,
 * collects the lines again and asks for a frame. followRebuild collects them too, but leaves the
 * frame to its caller.
 */
#include "app/OverlayMenu.h"

#include "app/SeamLegend.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "model/CombLines.h"
#include "model/DesignGeneration.h"
#include "model/SeamLines.h"
#include "render/Renderer.h"

#include <wx/frame.h>
#include <wx/menu.h>

namespace {

struct OverlayItem {
    OverlayMenu::Overlay overlay;
    const char* label;
    const char* help;
    // The overlay's lines over a generation.
    OverlayLines (*linesOf)(const DesignGeneration& generation);
};

// The order must follow the Overlay values from 0: menu identifiers are given out by position here
// but looked up by value in show.
const std::array<OverlayItem, OverlayMenu::kOverlayCount> kOverlayItems{{
    {OverlayMenu::Overlay::Seams, "S&eams\tCtrl+5",
     "Every seam in its class's colour: green G2, yellow G1, red G0, magenta a gap", &SeamLines::of},
    {OverlayMenu::Overlay::Comb, "Curvature &Comb\tCtrl+6",
     "Curvature combs along the profile, the handle and the spout: teeth as long as the curvature", &CombLines::of},
}};

} // namespace

OverlayMenu::OverlayMenu(wxFrame& window, wxMenu& viewMenu) : window(window)
{
    for (std::size_t i = 0; i < kOverlayItems.size(); ++i) {
        const int id = kFirstId + static_cast<int>(i);
        viewMenu.AppendCheckItem(id, kOverlayItems[i].label, kOverlayItems[i].help);
        const Overlay overlay = kOverlayItems[i].overlay;
        window.Bind(wxEVT_MENU, [this, overlay](wxCommandEvent& event) { show(overlay, event.IsChecked()); }, id);
    }
}

void OverlayMenu::showIn(WxCustomCanvas& drawing)
{
    canvas = &drawing;
}

void OverlayMenu::show(Overlay overlay, bool on)
{
    showing[static_cast<std::size_t>(overlay)] = on;
    // Brings the check mark in line when show is called from code rather than from the menu.
    if (wxMenuBar* menuBar = window.GetMenuBar()) {
        menuBar->Check(kFirstId + static_cast<int>(overlay), on);
    }
    if (overlay == Overlay::Seams && canvas != nullptr) {
        // Made when first shown, like the curvature legend: until then the view has no child window.
        if (seamLegend == nullptr) {
            // A child of the canvas, which deletes it; later calls only show or hide it.
            seamLegend = new SeamLegend(canvas);
        }
        seamLegend->Show(on);
    }
    giveLines();
    if (canvas != nullptr) {
        canvas->requestFrame();
    }
}

void OverlayMenu::followRebuild()
{
    giveLines();
}

// Starts from an empty set each time, so switching an overlay off removes its lines, and with none
// shown the renderer gets an empty set.
void OverlayMenu::giveLines()
{
    const WxCustomApp& app = wxGetApp();
    OverlayLines lines;
    for (const OverlayItem& item : kOverlayItems) {
        if (shown(item.overlay)) {
            lines.append(item.linesOf(app.generation));
        }
    }
    app.renderer->lines = std::move(lines);
}
