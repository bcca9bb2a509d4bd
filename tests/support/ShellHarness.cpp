#include "tests/support/ShellHarness.h"

#include "app/ValidationLayers.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/Desktop.h"
#include "tests/support/ValidationLog.h"

#include <gtk/gtk.h>

#include <wx/init.h>
#include <wx/slider.h>
#include <wx/toplevel.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>

// X11 comes last: its macros (None, Bool...) would clash with the other headers.
#include <gdk/gdkx.h>

namespace {

constexpr int kPollMilliseconds = 5;
constexpr int kHidePatienceMilliseconds = 10000;
constexpr int kDrawingPatienceMilliseconds = 20000;
constexpr int kShownPatienceMilliseconds = 20000;

// Whether the X server shows the widget's window, asked of the server: the toolkit counts a window
// as shown once it has asked for the map, and under load the server may map it much later.
bool viewableOnTheServer(GtkWidget* widget)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    return window != nullptr && Desktop::viewable(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window));
}

} // namespace

ShellHarness::ShellHarness() : renderer(validationLayers)
{
    // Recovery copies and the configuration of a folder of the shell's own: none of the person's
    // or of another test is seen, and none is left where they would be.
    for (const char* variable : {"XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
        setenv(variable, makeTemporaryDirectory().c_str(), 1);
    }
    application = new WxCustomApp();
    renderer.app = application;
    application->renderer = &renderer;
    application->fatalError = &fatalError;
    wxApp::SetInstance(application);
}

ShellHarness::~ShellHarness()
{
    if (toolkitStarted) {
        wxEntryCleanup();
    }
}

bool ShellHarness::start()
{
    static int argc = 1;
    static char name[] = "kettlewright-test";
    static char* argv[] = {name, nullptr};
    toolkitStarted = wxEntryStart(argc, argv);
    return toolkitStarted && application->CallOnInit();
}

bool ShellHarness::runUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    bool held = false;
    bool leftByUs = false;
    wxTimer poll;
    // Re-armed after each check rather than repeating: a check slower than the period (a screenshot on a
    // busy machine) would keep the timer always due and starve the toolkit's redraw and idle work.
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        held = done();
        if (held || std::chrono::steady_clock::now() >= deadline) {
            leftByUs = true;
            application->ExitMainLoop();
            return;
        }
        poll.StartOnce(kPollMilliseconds);
    });
    poll.StartOnce(kPollMilliseconds);
    application->OnRun();
    poll.Stop();
    loopLeftByProgram = !leftByUs;
    return held;
}

void ShellHarness::runFor(int milliseconds)
{
    runUntil([] { return false; }, milliseconds);
}

bool ShellHarness::runUntilShown()
{
    return runUntil(
        [&] {
            // The drawing panel on the screen, and the events its mapping brought (the pointer's
            // entering, the first exposure) handled: a pointer moved before then races them.
            const VkExtent2D drawable = canvas().drawableExtent();
            const VkExtent2D extent = renderer.swapchain->swapChainExtent;
            return viewableOnTheServer(canvas().GetHandle()) && !gdk_events_pending() &&
                   extent.width == drawable.width && extent.height == drawable.height;
        },
        kShownPatienceMilliseconds);
}

Screenshot ShellHarness::drawingWhen(const std::function<bool(const Screenshot&)>& drawn)
{
    Screenshot shot;
    runUntil(
        [&] {
            const wxWindow& panel = canvas();
            const wxPoint origin = panel.GetScreenPosition();
            const wxSize size = panel.GetClientSize();
            shot = Screenshot::capture(origin.x, origin.y, size.x, size.y);
            return drawn(shot);
        },
        kDrawingPatienceMilliseconds);
    return shot;
}

void ShellHarness::hideFromTheDesktop(wxTopLevelWindow& window)
{
    window.Hide();
    const std::string title = window.GetTitle().ToStdString();
    runUntil([&] { return Desktop::findWindow(title).empty(); }, kHidePatienceMilliseconds);
}

wxRect ShellHarness::placeInMainWindow(const wxWindow& window) const
{
    return wxRect(window.GetScreenPosition() - frame().GetScreenPosition(), window.GetSize());
}

void ShellHarness::moveSlider(wxSlider* slider, int position)
{
    slider->SetValue(position);
    wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
    event.SetEventObject(slider);
    event.SetInt(slider->GetValue());
    slider->ProcessWindowEvent(event);
}

ViewCamera ShellHarness::camera() const
{
    const VkExtent2D extent = renderer.swapchain->swapChainExtent;
    return renderer.buffers->camera().viewCamera(extent.width, extent.height);
}

WxCustomApp& ShellHarness::app() const
{
    return *application;
}

WxCustomFrame& ShellHarness::frame() const
{
    return *application->frame;
}

WxCustomCanvas& ShellHarness::canvas() const
{
    return *application->frame->canvas;
}
