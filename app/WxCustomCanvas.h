#pragma once

#include "app/FrameDemand.h"
#include "render/RenderPanel.h"
#include "render/ViewMotion.h"

#include <wx/panel.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class DesignEditor;
class ViewCamera;
class ViewShaping;

// Which arrow keys are held, and Control.
struct ArrowKeys {
    bool control = false;
    bool up = false;
    bool down = false;
    bool right = false;
    bool left = false;
};

// The drawing panel: the window the renderer presents into, and the frame loop that rebuilds the
// geometry after a shape change, turns the view and draws. Frames are drawn on demand, from the
// toolkit's idle and paint events: while nothing changes, the program sleeps.
class WxCustomCanvas : public wxPanel, public RenderPanel {
public:
    // The direction code of no turn.
    static constexpr int kNoTurn = 4;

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
    // A key went down somewhere in the window: Control with an arrow may be held from now on.
    void noteKeyPress();

    // What the loop knows now, with the keys as read.
    FrameCauses frameCauses(const ArrowKeys& keys) const;

    // One frame: rebuild the geometry if the shape changed, turn the view by the seconds given and
    // draw, with the lighter mesh when asked. A failure is reported once, later, and stops the loop.
    void drawFrame(float elapsedSeconds, int directionCode, bool lighterMesh);

    // Stops drawing and hands the first failure to the application's fatal-error path, with the
    // "Vulkan Error" box; later ones are dropped.
    void failFrame(std::exception_ptr error);
    void failFrame(const std::string& what);

    // Back to the start view at the next frame (Home, View > Reset View).
    void resetView();

    // The rows of the control net can be shaped in the view from now on, through the editor.
    void shapeWith(DesignEditor& editor);
    // The panel's rows changed: the view's handles follow.
    void showRows();
    // The status bar's text: the row under the cursor.
    wxString statusText() const;

    // 0 left, 1 right, 2 up, 3 down, 4 none: Up wins over Down, Down over Right, Right over Left.
    static int directionCode(const ArrowKeys& keys);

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

    // Mouse input since the last frame; the next frame applies it once.
    ViewInput pendingView;

    // The rows, handles, hover, selection and drag of shaping in the view.
    std::unique_ptr<ViewShaping> shaping;

private:
    // The keys as held now, asked of the window system only after a key press and until Control
    // is found up; otherwise none.
    ArrowKeys heldArrowKeys();
    // Decides and, when something changed, draws; returns what was decided.
    FrameAction step();

    void bindViewInput();
    void takeEveryMotion();
    void OnLeftDown(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);

    // The view's camera as the next frame draws it, over the drawable size; none without an area.
    std::optional<ViewCamera> camera() const;
    // Where the cursor is, in drawable pixels (the pixel's centre).
    wxRealPoint cursorPixel(const wxPoint& position) const;
    // Shaping changed what the view shows: its overlay goes to the renderer, its text to the status bar.
    void showShaping();
    // The same, for the frame being drawn.
    void showShapingNow();
    // The points of the mesh just built: the handles move with them.
    void showShapedPoints();
    // The row under the cursor again, for the handles as this frame draws them.
    void followCursor();
    void releaseCapture();
    DesignEditor* editor = nullptr;
    // Where the cursor last rested over the view, in drawable pixels; none once it has left.
    std::optional<wxRealPoint> cursorAt;

    // Set by a key press, cleared once Control is read as up.
    bool keysMayBeHeld = false;
    // Where the drag was last seen; set while the left button drags in the view.
    wxPoint dragPoint;
    bool dragging = false;
};
