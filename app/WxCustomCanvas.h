#pragma once

#include "app/FrameDemand.h"
#include "app/ViewController.h"
#include "edit/TurnDirection.h"
#include "render/RenderPanel.h"

#include <wx/panel.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

// The drawing panel: the window the renderer presents into, and the frame loop that rebuilds the
// geometry after a shape change, turns the view and draws. Frames are drawn on demand, from the
// toolkit's idle and paint events: while nothing changes, the program sleeps.
class WxCustomCanvas : public wxPanel, public RenderPanel {
public:
    WxCustomCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size, const wxString& name);
    ~WxCustomCanvas() override;

    void createSurface() override;
    VkExtent2D drawableExtent() const override;
    bool rotateEnabled() const override;

    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnResize(wxSizeEvent& event);
    virtual void OnIdle(wxIdleEvent& event);

    // The record changed: the next frame rebuilds the mesh before it draws.
    void markShapeChanged();
    // Something on screen changed (the view, an option): a frame is wanted soon.
    void requestFrame();

    // What the loop knows now, with the keys as read.
    FrameCauses frameCauses(const ArrowKeys& keys) const;

    // One frame: rebuild the geometry if the shape changed, turn the view by the seconds given and
    // draw, with the lighter mesh when asked. A failure is reported once, later, and stops the loop.
    void drawFrame(float elapsedSeconds, TurnDirection direction, bool lighterMesh);

    // Stops drawing and hands the first failure to the application's fatal-error path, with the
    // "Vulkan Error" box; later ones are dropped.
    void failFrame(std::exception_ptr error);
    void failFrame(const std::string& what);

    // Seconds, at the clock's full resolution, that the frame at `now` advances the view; updates
    // lastFrameTime.
    static float frameSeconds(int64_t& lastFrameTime, int64_t now);

    // Nanoseconds of the steady clock at the previous frame of a moving view.
    int64_t lastFrameTime = 0;
    std::atomic<bool> shapeChanged{false};
    // A frame is wanted once: an option, an expose or a resize, or a frame that could not be drawn.
    bool frameRequested = false;
    // Whether the previous step of the loop drew a moving view: its clock runs on from that frame.
    bool viewMoving = false;
    // Whether the last frame drawn showed the lighter mesh.
    bool lighterShown = false;
    // Tests hold the loop to see what the controls mark before a frame clears it.
    bool loopHeld = false;
    // Set by the first failing frame: nothing more is drawn.
    bool frameFailed = false;

    // The view's mouse and keys: turning, orbit, zoom and shaping the control net's rows.
    std::unique_ptr<ViewController> controller;

private:
    // Decides and, when something changed, draws; returns what was decided.
    FrameAction step();
    void takeEveryMotion();
};
