#pragma once

#include <wx/window.h>

#include <array>

// A legend over a corner of the view: a native window of its own, so that the view's Vulkan frames
// leave it uncovered and an exported image leaves it out, kept in its corner whatever the view's size.
class CornerLegend : public wxWindow {
public:
    enum class Corner { BottomLeft, BottomRight };
    static constexpr int kMargin = 10;

    CornerLegend(wxWindow* view, const wxSize& size, Corner corner, const wxString& name);

    // A colour of the view (0..1 a channel) as the legend paints it.
    static wxColour toColour(const std::array<float, 3>& colour);

protected:
    void placeInCorner();

private:
    Corner corner;
};
