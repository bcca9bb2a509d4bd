#include "app/WxCustomCanvas.h"

#include "app/WxCustomApp.h"
#include "app/WxCustomFrame.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanCheck.h"
#include "render/VulkanCommands.h"
#include "render/VulkanInstance.h"
#include "render/VulkanSwapchain.h"

#include <wx/utils.h>

// X11 comes last: its macros (None, Status, Bool...) would clash with the toolkit's headers.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <vulkan/vulkan_xlib.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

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
    Renderer& renderer = *app.renderer;
    renderer.initRenderer(*this);
    // The first generation once the device is up, so that its console lines follow the renderer's.
    renderer.createGeometry(app.generate());

    Bind(wxEVT_PAINT, &WxCustomCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &WxCustomCanvas::OnResize, this);
    Bind(wxEVT_IDLE, &WxCustomCanvas::OnIdle, this);
    controller = std::make_unique<ViewController>(*this, renderer, app.generation);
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
    causes.turnKeyHeld = ViewController::turnDirection(keys) != TurnDirection::NoTurn;
    causes.dragHeld = controller->dragHeld();
    causes.rotating = rotateEnabled();
    causes.lighterShown = lighterShown;
    return causes;
}

FrameAction WxCustomCanvas::step()
{
    const ArrowKeys keys = controller->heldArrowKeys();
    controller->checkButton();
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
    drawFrame(frameSeconds(lastFrameTime, now), ViewController::turnDirection(keys), viewMoving);
    return action;
}

void WxCustomCanvas::drawFrame(float elapsedSeconds, TurnDirection direction, bool lighterMesh)
{
    frameRequested = false;
    Renderer& renderer = *wxGetApp().renderer;
    try {
        // The new mesh first, so that this very frame shows the change.
        if (shapeChanged.load()) {
            renderer.rebuildGeometry(wxGetApp().generate());
            shapeChanged.store(false);
            controller->showShapedPoints();
            if (WxCustomFrame* frame = wxGetApp().frame) {
                frame->showRebuildLines();
            }
        }
        renderer.prepareShading(wxGetApp().generation);
        renderer.buffers->moveView(controller->takeMotion());
        renderer.buffers->updateTransforms(elapsedSeconds, static_cast<int>(direction));
        controller->followCursor();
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
