#pragma once

#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include <atomic>

class WxCustomCanvas;

// The main window: the control panel on the left third, the drawing panel on the rest.
class WxCustomFrame : public wxFrame {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 600;

    explicit WxCustomFrame(const wxString& title);
    ~WxCustomFrame() override;

    wxBoxSizer* mainSizer = nullptr;
    WxCustomCanvas* canvas = nullptr;
    wxScrolledWindow* controlPanel = nullptr;
    // Automatic turning of the view, read by the renderer every frame.
    std::atomic<bool> rotateEnabled{false};
};
