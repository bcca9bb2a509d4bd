#pragma once

#include "edit/TurnDirection.h"
#include "edit/ViewCamera.h"
#include "edit/ViewMotion.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

class DesignEditor;
class DesignGeneration;
class Renderer;
class ViewShaping;
class WxCustomCanvas;

// Which arrow keys are held, and Control.
struct ArrowKeys {
    bool control = false;
    bool up = false;
    bool down = false;
    bool right = false;
    bool left = false;
};

// The view's input: Control with the arrows turns it, a drag away from the handles orbits it, the
// wheel zooms and Home resets it; over the control net's handles the pointer hovers, selects and
// drags rows through ViewShaping, whose overlay goes to the renderer and whose text goes to the
// status bar. With the curvature probe on, the bar reads the curvature of the surface under the
// pointer wherever no handle is. Movement gathers here between frames and the frame loop takes it
// once per frame.
class ViewController : public wxEvtHandler {
public:
    // Takes the mouse and keys of the panel, whose frames draw through the renderer.
    ViewController(WxCustomCanvas& canvas, Renderer& renderer, const DesignGeneration& generation);
    ~ViewController() override;

    // Up wins over Down, Down over Right, Right over Left; nothing without Control.
    static TurnDirection turnDirection(const ArrowKeys& keys);

    // A key went down somewhere in the window: Control with an arrow may be held from now on.
    void noteKeyPress();
    // The keys as held now, asked of the window system only after a key press and until Control
    // is found up; otherwise none.
    ArrowKeys heldArrowKeys();
    // Ends a turning drag whose button went up unseen: read live, like the keys, because a release
    // outside the view may never reach it.
    void checkButton();
    // Whether a drag holds the view: a turning one, or a handle's.
    bool dragHeld() const;

    // The mouse's movement since the last frame, handed over once however many events brought it.
    ViewInput takeMotion();
    // Back to the start view at the next frame (Home, View > Reset View).
    void resetView();

    // The rows of the control net can be shaped in the view from now on, through the editor.
    void shapeWith(DesignEditor& editor);
    // The panel's rows changed: the view's handles follow.
    void showRows();
    // The points of the mesh just built: the handles move with them.
    void showShapedPoints();
    // The row under the cursor again, for the handles as this frame draws them.
    void followCursor();
    // The status bar's text: the row under the cursor, else the probe's reading.
    wxString statusText() const;
    // Whether the status bar reads the curvature under the pointer.
    void probeCurvature(bool on);

    // The rows, handles, hover, selection and drag of shaping in the view.
    std::unique_ptr<ViewShaping> shaping;

private:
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
    void showStatus();
    // The probe's reading under the resting cursor again; whether it changed.
    bool probeUnderCursor();
    void releaseCapture();

    WxCustomCanvas& canvas;
    Renderer& renderer;
    // The generation the view shows: its control points place the handles.
    const DesignGeneration& generation;
    DesignEditor* editor = nullptr;
    // Mouse input since the last frame; the next frame applies it once.
    ViewInput pendingView;
    // Where the cursor last rested over the view, in drawable pixels; none once it has left.
    std::optional<wxRealPoint> cursorAt;
    // Set by a key press, cleared once Control is read as up.
    bool keysMayBeHeld = false;
    // Where the drag was last seen; set while the left button drags in the view.
    wxPoint dragPoint;
    bool dragging = false;
    bool probing = false;
    // What the probe reads under the cursor; empty while it is off or the cursor is off the teapot.
    std::string probeText;
};
