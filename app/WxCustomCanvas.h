#pragma once

#include "render/RenderPanel.h"
#include "render/ViewMotion.h"

#include <wx/panel.h>
#include <wx/timer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Which arrow keys are held, and Control.
struct ArrowKeys {
    bool control = false;
    bool up = false;
    bool down = false;
    bool right = false;
    bool left = false;
};

// The drawing panel: the window the renderer presents into, and the frame loop that turns the
// view, draws and rebuilds the geometry after a shape change.
class WxCustomCanvas : public wxPanel, public RenderPanel {
public:
    // Milliseconds between the end of one frame and the start of the next.
    static constexpr int kFrameInterval = 1;
    static constexpr int kTimerId = 3;

    WxCustomCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size, const wxString& name);
    ~WxCustomCanvas() override;

    void createSurface() override;
    VkExtent2D drawableExtent() const override;
    bool rotateEnabled() const override;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnResize(wxSizeEvent& event);
    virtual void OnTimer(wxTimerEvent& event);
    void OnRenderError(const std::string& message);

    // The record changed: the next frame rebuilds the mesh before it draws.
    void markShapeChanged();
    // Something on screen changed (the view, an option): a frame is wanted soon.
    void requestFrame();

    // One frame: turn the view, draw, and rebuild the geometry if the shape changed. A failure
    // is reported once, later, and stops the loop.
    void drawFrame();

    // Stops drawing and reports the failure once, after the current event (a deferred call).
    void failFrame(const std::string& what);

    // Back to the start view at the next frame (Home, View > Reset View).
    void resetView();

    // 0 left, 1 right, 2 up, 3 down, 4 none: Up wins over Down, Down over Right, Right over Left.
    static int directionCode(const ArrowKeys& keys);

    // Seconds, in whole milliseconds, that the frame at `now` advances the view; updates lastFrameTime.
    static float frameSeconds(int64_t startTime, int64_t& lastFrameTime, int64_t now);

    int64_t startTime = 0;
    int64_t lastFrameTime = 0;
    std::atomic<bool> shapeChanged{false};
    std::unique_ptr<wxTimer> timer;
    // Set by the first failing frame: nothing more is drawn.
    bool frameFailed = false;

    // Mouse input since the last frame; the next frame applies it once.
    ViewInput pendingView;

private:
    static ArrowKeys liveArrowKeys();

    void bindViewInput();
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    // Where the drag was last seen; set while the left button drags in the view.
    wxPoint dragPoint;
    bool dragging = false;
};
