#pragma once

#include "edit/ViewCamera.h"
#include "render/Renderer.h"
#include "tests/support/Screenshot.h"

#include <wx/gdicmn.h>

#include <exception>
#include <functional>
#include <memory>

class WxCustomApp;
class WxCustomFrame;
class WxCustomCanvas;
class wxSlider;
class wxTopLevelWindow;
class wxWindow;

// Starts the application shell inside the test process as main does (Renderer, application
// object, toolkit, OnInit) and runs its main loop for bounded stretches.
class ShellHarness {
public:
    ShellHarness();
    ~ShellHarness();

    // Initialises the toolkit and runs OnInit; true when the main window is up.
    bool start();

    // Runs the main loop until the predicate holds or the time is up, whichever comes first;
    // returns whether the predicate held. The loop also ends if the program leaves it itself.
    bool runUntil(const std::function<bool()>& done, int timeoutMilliseconds);
    void runFor(int milliseconds);

    // Runs the loop until the X server shows the drawing panel, the toolkit has handled the events
    // that brought, and the swapchain has the panel's size: the start-up layout has reached the
    // renderer. Returns whether it did in time.
    bool runUntilShown();

    // Whether the last run ended because the program left its main loop.
    bool loopLeftByProgram = false;

    // Runs the loop until a screenshot of the drawing panel satisfies `drawn` (or a patience far
    // beyond a working program's need runs out) and returns the last screenshot taken.
    Screenshot drawingWhen(const std::function<bool(const Screenshot&)>& drawn);

    // Hides a window of this process and runs the loop until the X server no longer shows it, so
    // that a program started next is the only one of that title on the desktop.
    void hideFromTheDesktop(wxTopLevelWindow& window);

    // Where a window inside the main window lies relative to the main window's top left corner, as the
    // program started next lays it out on this display.
    wxRect placeInMainWindow(const wxWindow& window) const;

    // What a drag of the slider to `position` sends: the new value, then the slider event.
    static void moveSlider(wxSlider* slider, int position);

    // The view as the renderer last drew it: where a model point shows in the drawing panel.
    ViewCamera camera() const;

    WxCustomApp& app() const;
    WxCustomFrame& frame() const;
    WxCustomCanvas& canvas() const;

    Renderer renderer;
    std::exception_ptr fatalError;

private:
    WxCustomApp* application = nullptr;
    bool toolkitStarted = false;
};
