#include "app/ViewController.h"

#include "app/ViewShaping.h"
#include "app/WxCustomCanvas.h"
#include "edit/CurvatureProbe.h"
#include "edit/DesignEditor.h"
#include "model/DesignGeneration.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanSwapchain.h"

#include <wx/frame.h>
#include <wx/utils.h>

#include <utility>

ViewController::ViewController(WxCustomCanvas& canvas, Renderer& renderer, const DesignGeneration& generation)
    : canvas(canvas), renderer(renderer), generation(generation)
{
    canvas.Bind(wxEVT_LEFT_DOWN, &ViewController::OnLeftDown, this);
    // A second press soon after the first comes as a double click: it is a press all the same.
    canvas.Bind(wxEVT_LEFT_DCLICK, &ViewController::OnLeftDown, this);
    canvas.Bind(wxEVT_MOTION, &ViewController::OnMouseMove, this);
    canvas.Bind(wxEVT_LEFT_UP, &ViewController::OnLeftUp, this);
    canvas.Bind(wxEVT_MOUSEWHEEL, &ViewController::OnWheel, this);
    canvas.Bind(wxEVT_KEY_DOWN, &ViewController::OnKeyDown, this);
    canvas.Bind(wxEVT_MOUSE_CAPTURE_LOST, &ViewController::OnCaptureLost, this);
    canvas.Bind(wxEVT_LEAVE_WINDOW, &ViewController::OnLeaveWindow, this);
}

ViewController::~ViewController() = default;

TurnDirection ViewController::turnDirection(const ArrowKeys& keys)
{
    if (!keys.control) {
        return TurnDirection::NoTurn;
    }
    if (keys.up) {
        return TurnDirection::Up;
    }
    if (keys.down) {
        return TurnDirection::Down;
    }
    if (keys.right) {
        return TurnDirection::Right;
    }
    if (keys.left) {
        return TurnDirection::Left;
    }
    return TurnDirection::NoTurn;
}

void ViewController::noteKeyPress()
{
    keysMayBeHeld = true;
}

ArrowKeys ViewController::heldArrowKeys()
{
    ArrowKeys keys;
    // Each read is a round trip to the X server; a turning view must not pay one every frame.
    if (!keysMayBeHeld) {
        return keys;
    }
    keys.control = wxGetKeyState(WXK_CONTROL);
    keysMayBeHeld = keys.control;
    if (keys.control) {
        keys.up = wxGetKeyState(WXK_UP);
        keys.down = wxGetKeyState(WXK_DOWN);
        keys.right = wxGetKeyState(WXK_RIGHT);
        keys.left = wxGetKeyState(WXK_LEFT);
    }
    return keys;
}

void ViewController::checkButton()
{
    dragging = dragging && wxGetMouseState().LeftIsDown();
}

bool ViewController::dragHeld() const
{
    return dragging || (shaping && shaping->holding());
}

ViewInput ViewController::takeMotion()
{
    return std::exchange(pendingView, ViewInput{});
}

void ViewController::resetView()
{
    // Movement gathered before the reset is dropped with the view it applied to.
    pendingView = ViewInput{};
    pendingView.reset = true;
    canvas.requestFrame();
}

void ViewController::shapeWith(DesignEditor& designEditor)
{
    editor = &designEditor;
    shaping = std::make_unique<ViewShaping>(designEditor);
    showRows();
    // The first mesh is already built: its points come now, later ones with each rebuild.
    showShapedPoints();
}

void ViewController::showShapedPoints()
{
    if (!shaping) {
        return;
    }
    // Nothing to shape in the original teapot, nor without the net.
    const bool shapeable =
        !editor->design().showOriginal.load() && !generation.vertexLists[kControlNetList].empty();
    shaping->showPoints(generation.patchPoints, shapeable);
    showShapingNow();
}

void ViewController::showRows()
{
    if (shaping) {
        shaping->showLayout(PanelLayout::of(editor->design()));
        showShaping();
    }
}

wxString ViewController::statusText() const
{
    const std::string shapingText = shaping ? shaping->statusText() : std::string();
    return wxString::FromUTF8(shapingText.empty() ? probeText : shapingText);
}

void ViewController::probeCurvature(bool on)
{
    probing = on;
    probeUnderCursor();
    showStatus();
}

bool ViewController::probeUnderCursor()
{
    std::string reading;
    if (probing && cursorAt) {
        if (const std::optional<ViewCamera> view = camera()) {
            const std::optional<ProbePoint> point =
                CurvatureProbe::probe(generation, view->rayThrough(cursorAt->x, cursorAt->y));
            if (point) {
                reading = CurvatureProbe::text(*point);
            }
        }
    }
    const bool changed = reading != probeText;
    probeText = std::move(reading);
    return changed;
}

std::optional<ViewCamera> ViewController::camera() const
{
    const VkExtent2D extent = canvas.drawableExtent();
    if (!VulkanSwapchain::hasArea(extent)) {
        return std::nullopt;
    }
    return renderer.buffers->camera().viewCamera(extent.width, extent.height);
}

wxRealPoint ViewController::cursorPixel(const wxPoint& position) const
{
    const double scale = canvas.GetContentScaleFactor();
    return {(position.x + 0.5) * scale, (position.y + 0.5) * scale};
}

void ViewController::showShaping()
{
    showShapingNow();
    canvas.requestFrame();
}

void ViewController::showShapingNow()
{
    renderer.overlay = shaping->overlay();
    showStatus();
}

void ViewController::showStatus()
{
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(&canvas), wxFrame); frame != nullptr && frame->GetStatusBar()) {
        const wxString text = statusText();
        if (frame->GetStatusBar()->GetStatusText() != text) {
            frame->SetStatusText(text);
        }
    }
}

void ViewController::followCursor()
{
    // The surface moved under the cursor too.
    if (probing && !(shaping && shaping->holding()) && probeUnderCursor()) {
        showStatus();
    }
    // The handles moved under a resting cursor (a rebuild, undo, a turning view): what it is over may have changed.
    if (!shaping || !cursorAt || shaping->holding() || dragging) {
        return;
    }
    const std::optional<ViewCamera> view = camera();
    if (view && shaping->hover(*view, cursorAt->x, cursorAt->y)) {
        showShapingNow();
    }
}

void ViewController::releaseCapture()
{
    if (canvas.HasCapture()) {
        canvas.ReleaseMouse();
    }
}

void ViewController::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (shaping) {
        const std::optional<ViewCamera> view = camera();
        const wxRealPoint at = cursorPixel(event.GetPosition());
        const bool onHandle = view && shaping->press(*view, at.x, at.y);
        showShaping();
        if (onHandle) {
            // The drag follows the cursor outside the view too, until the button goes up.
            canvas.CaptureMouse();
            return;
        }
    }
    // The window system keeps sending the motion to the view while the button is held, also outside it.
    dragging = true;
    dragPoint = event.GetPosition();
}

void ViewController::OnMouseMove(wxMouseEvent& event)
{
    // Followed through a turning drag too, so that the hover after it starts where the cursor is.
    const wxRealPoint at = cursorPixel(event.GetPosition());
    cursorAt = at;
    if (!event.LeftIsDown() && probeUnderCursor()) {
        showStatus();
    }
    if (shaping && (shaping->holding() || !event.LeftIsDown())) {
        const std::optional<ViewCamera> view = camera();
        if (view && shaping->holding()) {
            shaping->drag(*view, at.x, at.y);
            showShaping();
        } else if (view && shaping->hover(*view, at.x, at.y)) {
            showShaping();
        }
        return;
    }
    if (!dragging || !event.LeftIsDown()) {
        return;
    }
    const wxPoint point = event.GetPosition();
    pendingView.dragX += point.x - dragPoint.x;
    pendingView.dragY += point.y - dragPoint.y;
    dragPoint = point;
    canvas.requestFrame();
}

void ViewController::OnLeftUp(wxMouseEvent& event)
{
    dragging = false;
    event.Skip();
    if (shaping && shaping->holding()) {
        shaping->release();
        releaseCapture();
        showShaping();
    }
}

void ViewController::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // As Escape: another window took the pointer in the middle of the drag.
    if (shaping && shaping->holding()) {
        shaping->cancel();
        showShaping();
    }
}

void ViewController::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    cursorAt.reset();
    if (probeUnderCursor()) {
        showStatus();
    }
    // A drag goes on outside the view; a hover ends there.
    if (shaping && !shaping->holding() && shaping->leave()) {
        showShaping();
    }
}

void ViewController::OnWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        return;
    }
    const float notches = static_cast<float>(event.GetWheelRotation()) / static_cast<float>(event.GetWheelDelta());
    pendingView.wheelNotches += notches;
    canvas.requestFrame();
}

void ViewController::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_HOME && !event.HasAnyModifiers()) {
        resetView();
        return;
    }
    if (shaping && !event.HasAnyModifiers()) {
        const bool holding = shaping->holding();
        const bool handled = (key == WXK_ESCAPE && shaping->cancel()) ||
            (key == WXK_PAGEUP && shaping->page(1)) || (key == WXK_PAGEDOWN && shaping->page(-1));
        if (handled) {
            if (holding) {
                releaseCapture();
            }
            showShaping();
            return;
        }
    }
    event.Skip();
}
