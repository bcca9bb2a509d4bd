/*
 * Fills a radio submenu and carries a chosen mode to the renderer, the menu's mark, the legend and
 * the next frame. The mode itself lives in the renderer; this class keeps only the canvas and the
 * legend. The legend is made on the first choice, with the canvas given to showIn, so showIn
 * belongs before choose. Until then followRebuild does nothing.
 */
#include "app/SurfaceMenu.h"

#include "app/CurvatureLegend.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "render/Renderer.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include <array>

namespace {

struct ModeItem {
    SurfaceMode mode;
    const char* label;
    const char* help;
};

// The order must match the values of SurfaceMode: the constructor numbers the items by position,
// while choose finds them by the mode's value. The item at position 2 has the id 6212.
constexpr std::array<ModeItem, 4> kModeItems{{
    {SurfaceMode::Lit, "&Lit\tCtrl+1", "The surface lit"},
    {SurfaceMode::Zebra, "&Zebra\tCtrl+2", "Stripes of reflected view directions: they break, kink or flow at a seam"},
    {SurfaceMode::MeanCurvature, "&Mean Curvature\tCtrl+3", "Mean curvature: blue negative, white zero, red positive"},
    {SurfaceMode::GaussianCurvature, "&Gaussian Curvature\tCtrl+4",
     "Gaussian curvature: blue negative, white zero, red positive"},
}};

} // namespace

SurfaceMenu::SurfaceMenu(wxFrame& window, wxMenu& viewMenu) : window(window)
{
    auto* surfaceMenu = new wxMenu;
    for (std::size_t i = 0; i < kModeItems.size(); ++i) {
        const int id = kFirstId + static_cast<int>(i);
        surfaceMenu->AppendRadioItem(id, kModeItems[i].label, kModeItems[i].help);
        const SurfaceMode mode = kModeItems[i].mode;
        window.Bind(wxEVT_MENU, [this, mode](wxCommandEvent&) { choose(mode); }, id);
    }
    viewMenu.AppendSubMenu(surfaceMenu, "&Surface", "How the surface is coloured");
}

void SurfaceMenu::showIn(WxCustomCanvas& drawing)
{
    canvas = &drawing;
}

void SurfaceMenu::choose(SurfaceMode mode)
{
    wxGetApp().renderer->surfaceMode = mode;
    // A click has already moved the mark; this moves it when choose is called from elsewhere.
    if (wxMenuBar* menuBar = window.GetMenuBar()) {
        menuBar->Check(kFirstId + static_cast<int>(mode), true);
    }
    showLegend();
    if (canvas != nullptr) {
        canvas->requestFrame();
    }
}

void SurfaceMenu::followRebuild()
{
    if (legend != nullptr) {
        showLegend();
    }
}

void SurfaceMenu::showLegend()
{
    const WxCustomApp& app = wxGetApp();
    if (legend == nullptr) {
        legend = new CurvatureLegend(canvas);
    }
    const SurfaceMode mode = app.renderer->surfaceMode;
    // Only a curvature map has a scale; the other modes leave the surface unanalysed.
    const bool map = mode == SurfaceMode::MeanCurvature || mode == SurfaceMode::GaussianCurvature;
    const Curvature which = mode == SurfaceMode::GaussianCurvature ? Curvature::Gaussian : Curvature::Mean;
    // The analysis is asked for only when a map needs its scale; for Lit and Zebra the curvature
    // picked above goes unused.
    legend->showScale(mode, map ? app.generation.analysis().scaleEnd(which) : 0.0);
}
