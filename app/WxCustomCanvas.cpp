#include "app/WxCustomCanvas.h"

#include "app/WxCustomApp.h"
#include "app/ViewShaping.h"
#include "app/WxCustomFrame.h"
#include "edit/DesignEditor.h"
#include "edit/ViewCamera.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanInstance.h"
#include "render/VulkanSwapchain.h"

#include <wx/frame.h>
#include <wx/utils.h>

// X11 comes last: its macros (None, Status, Bool...) would clash with the toolkit's headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <vulkan/vulkan_xlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace {

constexpr double kNanosPerSecond = 1e9;

int64_t clockNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

WxCustomCanvas::WxCustomCanvas(wxWindow* parent, const wxPoint& position, const wxSize& size, const wxString& name)
{
    // The Vulkan image is the panel's whole content: the toolkit must not paint a background over it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, position, size, wxBORDER_SUNKEN, name);
    // A failure unwinds the panel again and leaves the constructor.
    WxCustomApp& app = wxGetApp();
    app.renderer->initRenderer(*this);
    // The first generation once the device is up, so that its console lines follow the renderer's.
    app.renderer->createGeometry(app.generate());

    Bind(wxEVT_PAINT, &WxCustomCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &WxCustomCanvas::OnResize, this);
    Bind(wxEVT_IDLE, &WxCustomCanvas::OnIdle, this);
    bindViewInput();
    takeEveryMotion();

    lastFrameTime = clockNow();
    requestFrame();
}

WxCustomCanvas::~WxCustomCanvas() = default;

void WxCustomCanvas::createSurface()
{
    // The panel's own GDK window must exist and be a native X window before Vulkan can present into it.
    gtk_widget_realize(m_wxwindow);
    GdkWindow* window = gtk_widget_get_window(m_wxwindow);
    gdk_window_ensure_native(window);

    VkXlibSurfaceCreateInfoKHR createInfo{};
    createInfo.sType = VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR;
    createInfo.dpy = gdk_x11_display_get_xdisplay(gdk_window_get_display(window));
    createInfo.window = gdk_x11_window_get_xid(window);

    const VkInstance instance = wxGetApp().renderer->instance->instance;
    auto createXlibSurface =
        reinterpret_cast<PFN_vkCreateXlibSurfaceKHR>(vkGetInstanceProcAddr(instance, "vkCreateXlibSurfaceKHR"));
    VulkanHandle<VkSurfaceKHR>& surface = wxGetApp().renderer->swapchain->surface;
    checkEntryPoint(reinterpret_cast<const void*>(createXlibSurface), "vkCreateXlibSurfaceKHR");
    checkVulkan(createXlibSurface(instance, &createInfo, nullptr, surface.replace()), "vkCreateXlibSurfaceKHR",
                "Cannot create a Win32 Vulkan surface:");
}

VkExtent2D WxCustomCanvas::drawableExtent() const
{
    const wxSize logical = GetClientSize();
    const double scale = GetContentScaleFactor();
    const auto devicePixels = [scale](int length) { return static_cast<uint32_t>(std::max(0.0, length * scale)); };
    return {devicePixels(logical.x), devicePixels(logical.y)};
}

bool WxCustomCanvas::rotateEnabled() const
{
    const WxCustomFrame* frame = wxGetApp().frame;
    return frame != nullptr && frame->rotateEnabled;
}

int WxCustomCanvas::directionCode(const ArrowKeys& keys)
{
    if (!keys.control) {
        return kNoTurn;
    }
    if (keys.up) {
        return 2;
    }
    if (keys.down) {
        return 3;
    }
    if (keys.right) {
        return 1;
    }
    if (keys.left) {
        return 0;
    }
    return kNoTurn;
}

ArrowKeys WxCustomCanvas::heldArrowKeys()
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

float WxCustomCanvas::frameSeconds(int64_t& lastFrameTime, int64_t now)
{
    const int64_t delta = now - lastFrameTime;
    lastFrameTime = now;
    return static_cast<float>(static_cast<double>(delta) / kNanosPerSecond);
}

FrameCauses WxCustomCanvas::frameCauses(const ArrowKeys& keys) const
{
    FrameCauses causes;
    causes.failed = frameFailed || wxGetApp().failed();
    causes.held = loopHeld;
    causes.emptyView = !VulkanSwapchain::hasArea(drawableExtent()) || wxGetApp().renderer->swapchainStale;
    causes.shapeChanged = shapeChanged.load();
    causes.frameRequested = frameRequested;
    causes.turnKeyHeld = directionCode(keys) != kNoTurn;
    causes.dragHeld = dragging || (shaping && shaping->holding());
    causes.rotating = rotateEnabled();
    causes.lighterShown = lighterShown;
    return causes;
}

FrameAction WxCustomCanvas::step()
{
    const ArrowKeys keys = heldArrowKeys();
    // Read live, like the keys: a release outside the view may never reach it.
    dragging = dragging && wxGetMouseState().LeftIsDown();
    const FrameAction action = FrameDemand::decide(frameCauses(keys));
    if (action == FrameAction::Sleep) {
        viewMoving = false;
        return action;
    }
    // After a sleep the view starts turning now, not when the loop went to sleep.
    const int64_t now = clockNow();
    if (!viewMoving) {
        lastFrameTime = now;
    }
    viewMoving = action == FrameAction::DrawAndContinue;
    // A moving view is drawn with the lighter mesh; once it stops, the full mesh follows.
    drawFrame(frameSeconds(lastFrameTime, now), directionCode(keys), viewMoving);
    return action;
}

void WxCustomCanvas::drawFrame(float elapsedSeconds, int directionCode, bool lighterMesh)
{
    frameRequested = false;
    Renderer& renderer = *wxGetApp().renderer;
    try {
        // The new mesh first, so that this very frame shows the change.
        if (shapeChanged.load()) {
            renderer.rebuildGeometry(wxGetApp().generate());
            shapeChanged.store(false);
            showShapedPoints();
            if (WxCustomFrame* frame = wxGetApp().frame) {
                frame->showRebuildLines();
            }
        }
        renderer.prepareShading(wxGetApp().generation);
        // The mouse's movement since the last frame, applied once however many events brought it.
        renderer.buffers->moveView(std::exchange(pendingView, ViewInput{}));
        renderer.buffers->updateTransforms(elapsedSeconds, directionCode);
        followCursor();
        if (renderer.commands->renderFrame(lighterMesh)) {
            lighterShown = lighterMesh;
        } else {
            frameRequested = true;
        }
    } catch (...) {
        failFrame(std::current_exception());
    }
}

void WxCustomCanvas::failFrame(const std::string& what)
{
    failFrame(std::make_exception_ptr(std::runtime_error(what)));
}

void WxCustomCanvas::failFrame(std::exception_ptr error)
{
    // Reported once: a persistent failure would otherwise stack a box per frame.
    if (frameFailed) {
        return;
    }
    frameFailed = true;
    wxGetApp().failFatally(error, WxCustomApp::kVulkanErrorCaption,
                           WxCustomApp::kVulkanErrorPrefix + WxCustomApp::errorText(error));
}

void WxCustomCanvas::markShapeChanged()
{
    shapeChanged.store(true);
    requestFrame();
}

void WxCustomCanvas::noteKeyPress()
{
    keysMayBeHeld = true;
}

void WxCustomCanvas::requestFrame()
{
    frameRequested = true;
    wxWakeUpIdle();
}

void WxCustomCanvas::OnPaint(wxPaintEvent&)
{
    // An expose: the window system wants the panel's content again.
    frameRequested = true;
    step();
}

void WxCustomCanvas::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    const FrameAction action = step();
    // Idle events go on only while the view moves or a frame could not be drawn.
    if (action == FrameAction::DrawAndContinue || (action == FrameAction::Draw && frameRequested)) {
        event.RequestMore();
    }
}

void WxCustomCanvas::OnResize(wxSizeEvent&)
{
    const wxSize size = GetSize();
    if (size.x == 0 || size.y == 0) {
        return;
    }
    wxGetApp().renderer->rebuildSwapchain();
    requestFrame();
    const wxRect area(0, 0, size.x, size.y);
    Refresh(false, &area);
}

void WxCustomCanvas::bindViewInput()
{
    Bind(wxEVT_LEFT_DOWN, &WxCustomCanvas::OnLeftDown, this);
    // A second press soon after the first comes as a double click: it is a press all the same.
    Bind(wxEVT_LEFT_DCLICK, &WxCustomCanvas::OnLeftDown, this);
    Bind(wxEVT_MOTION, &WxCustomCanvas::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &WxCustomCanvas::OnLeftUp, this);
    Bind(wxEVT_MOUSEWHEEL, &WxCustomCanvas::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &WxCustomCanvas::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &WxCustomCanvas::OnCaptureLost, this);
    Bind(wxEVT_LEAVE_WINDOW, &WxCustomCanvas::OnLeaveWindow, this);
}

void WxCustomCanvas::takeEveryMotion()
{
    // wxWidgets asks for motion hints, and with them GDK drops a motion older than its last query of
    // the pointer: a move made while the window is first mapped was lost, and the hover with it.
    // GDK already folds the motions of a frame into one.
    gtk_widget_realize(m_wxwindow);
    GdkWindow* window = gtk_widget_get_window(m_wxwindow);
    const auto events = static_cast<GdkEventMask>(gdk_window_get_events(window) & ~GDK_POINTER_MOTION_HINT_MASK);
    gdk_window_set_events(window, events);
}

void WxCustomCanvas::resetView()
{
    // Movement gathered before the reset is dropped with the view it applied to.
    pendingView = ViewInput{};
    pendingView.reset = true;
    requestFrame();
}

void WxCustomCanvas::shapeWith(DesignEditor& designEditor)
{
    editor = &designEditor;
    shaping = std::make_unique<ViewShaping>(designEditor);
    showRows();
    // The first mesh is already built: its points come now, later ones with each rebuild.
    showShapedPoints();
}

void WxCustomCanvas::showShapedPoints()
{
    if (!shaping) {
        return;
    }
    const DesignGeneration& generation = wxGetApp().generation;
    // Nothing to shape in the original teapot, nor without the net.
    const bool shapeable =
        !editor->design().showOriginal.load() && !generation.vertexLists[kControlNetList].empty();
    shaping->showPoints(generation.patchPoints, shapeable);
    showShapingNow();
}

void WxCustomCanvas::showRows()
{
    if (shaping) {
        shaping->showLayout(PanelLayout::of(editor->design()));
        showShaping();
    }
}

wxString WxCustomCanvas::statusText() const
{
    return shaping ? wxString::FromUTF8(shaping->statusText()) : wxString();
}

std::optional<ViewCamera> WxCustomCanvas::camera() const
{
    const VkExtent2D extent = drawableExtent();
    if (!VulkanSwapchain::hasArea(extent)) {
        return std::nullopt;
    }
    const VulkanBuffers& buffers = *wxGetApp().renderer->buffers;
    const UniformBlock block = VulkanBuffers::transformsFor(buffers.rotationY, buffers.rotationZ, extent, buffers.eyeScale);
    return ViewCamera(block.model, block.view, block.proj, extent.width, extent.height);
}

wxRealPoint WxCustomCanvas::cursorPixel(const wxPoint& position) const
{
    const double scale = GetContentScaleFactor();
    return {(position.x + 0.5) * scale, (position.y + 0.5) * scale};
}

void WxCustomCanvas::showShaping()
{
    showShapingNow();
    requestFrame();
}

void WxCustomCanvas::showShapingNow()
{
    wxGetApp().renderer->overlay = shaping->overlay();
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame); frame != nullptr && frame->GetStatusBar()) {
        const wxString text = statusText();
        if (frame->GetStatusBar()->GetStatusText() != text) {
            frame->SetStatusText(text);
        }
    }
}

void WxCustomCanvas::followCursor()
{
    // The handles moved under a resting cursor (a rebuild, undo, a turning view): what it is over may have changed.
    if (!shaping || !cursorAt || shaping->holding() || dragging) {
        return;
    }
    const std::optional<ViewCamera> view = camera();
    if (view && shaping->hover(*view, cursorAt->x, cursorAt->y)) {
        showShapingNow();
    }
}

void WxCustomCanvas::releaseCapture()
{
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void WxCustomCanvas::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (shaping) {
        const std::optional<ViewCamera> view = camera();
        const wxRealPoint at = cursorPixel(event.GetPosition());
        const bool onHandle = view && shaping->press(*view, at.x, at.y);
        showShaping();
        if (onHandle) {
            // The drag follows the cursor outside the view too, until the button goes up.
            CaptureMouse();
            return;
        }
    }
    // The window system keeps sending the motion to the view while the button is held, also outside it.
    dragging = true;
    dragPoint = event.GetPosition();
}

void WxCustomCanvas::OnMouseMove(wxMouseEvent& event)
{
    // Followed through a turning drag too, so that the hover after it starts where the cursor is.
    const wxRealPoint at = cursorPixel(event.GetPosition());
    cursorAt = at;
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
    requestFrame();
}

void WxCustomCanvas::OnLeftUp(wxMouseEvent& event)
{
    dragging = false;
    event.Skip();
    if (shaping && shaping->holding()) {
        shaping->release();
        releaseCapture();
        showShaping();
    }
}

void WxCustomCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // As Escape: another window took the pointer in the middle of the drag.
    if (shaping && shaping->holding()) {
        shaping->cancel();
        showShaping();
    }
}

void WxCustomCanvas::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    cursorAt.reset();
    // A drag goes on outside the view; a hover ends there.
    if (shaping && !shaping->holding() && shaping->leave()) {
        showShaping();
    }
}

void WxCustomCanvas::OnWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        return;
    }
    const float notches = static_cast<float>(event.GetWheelRotation()) / static_cast<float>(event.GetWheelDelta());
    pendingView.wheelNotches += notches;
    requestFrame();
}

void WxCustomCanvas::OnKeyDown(wxKeyEvent& event)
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
