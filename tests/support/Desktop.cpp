/*
 * Drives the program through the shell with xdotool, which finds windows and sends keys, and asks
 * the X server directly what is on screen. Nothing here is notified of a change: eventually()
 * polls a condition, and the menu, exit and steady-grab helpers are built on it. The menu check
 * and the key-repeat switch each open a display connection of their own and close it again, so no
 * connection is kept between calls.
 */
#include "tests/support/Desktop.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"

#include <cstdio>
#include <sstream>
#include <thread>

// X11 comes last: its macros (None, Bool...) would clash with the other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

constexpr auto kPoll = std::chrono::milliseconds(200);
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr int kMenuAttempts = 3;
// Bounds each of the up to three waits in one attempt (old menu closed, new menu open, effect
// shown), so useMenu gives up after roughly 3 x 3 x 10 = 90 seconds.
constexpr auto kMenuPatience = std::chrono::seconds(10);
// The window types the toolkit gives the window of an open menu.
constexpr const char* kMenuWindowTypes[] = {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", "_NET_WM_WINDOW_TYPE_POPUP_MENU"};

// Tests visibility first, because a hidden window can still carry a menu type.
bool isMenuWindow(Display* display, Window window)
{
    if (!Desktop::viewable(display, window)) {
        return false;
    }
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    // The length 1 counts 32-bit units, so only the first atom is fetched: a window that lists
    // several types is judged by its first.
    if (XGetWindowProperty(display, window, windowType, 0, 1, False, XA_ATOM, &type, &format, &items, &remaining,
                           &value) != Success ||
        value == nullptr) {
        return false;
    }
    // Xlib delivers 32-bit items as longs, which is why the data is read as an Atom. The value is
    // copied out before XFree releases it.
    const Atom windowTypeValue = *reinterpret_cast<Atom*>(value);
    XFree(value);
    for (const char* menuType : kMenuWindowTypes) {
        if (items == 1 && windowTypeValue == XInternAtom(display, menuType, False)) {
            return true;
        }
    }
    return false;
}
constexpr const char* kUnsavedChangesTitle = "Unsaved Changes";

} // namespace

// Line breaks are kept, and lines longer than the buffer arrive in pieces that are joined again.
// The exit status is dropped, so an empty result can mean silence or failure.
std::string Desktop::output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

// The condition is tested before the clock, so it runs at least once even with no patience, and a
// slow condition can overrun the limit.
bool Desktop::eventually(const std::function<bool()>& condition, std::chrono::seconds patience)
{
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

// The title becomes part of a regular expression inside a single-quoted shell word: pattern
// characters keep their meaning, and it must not contain a single quote.
std::string Desktop::findWindow(const std::string& title)
{
    const std::string found = output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    return found.substr(0, found.find('\n'));
}

// Picks the lines such as "X=120" and "Y=45" out of the output and skips the rest. Without those
// lines the origin stays (0, 0).
wxPoint Desktop::windowOrigin(const std::string& window)
{
    std::istringstream geometry(output("xdotool getwindowgeometry --shell " + window));
    wxPoint origin;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) {
            origin.x = std::stoi(line.substr(2));
        } else if (line.rfind("Y=", 0) == 0) {
            origin.y = std::stoi(line.substr(2));
        }
    }
    return origin;
}

bool Desktop::viewable(Display* display, unsigned long window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Looks only at direct children of the root window, where the toolkit's popup menus lie.
bool Desktop::menuOpen()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool open = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !open; ++i) {
            open = isMenuWindow(display, children[i]);
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return open;
}

bool Desktop::keyRepeat(bool on)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    if (on) {
        XAutoRepeatOn(display);
    } else {
        XAutoRepeatOff(display);
    }
    // The switch is only a queued request until now; closing the connection sends it. The setting
    // belongs to the server and stays after the connection is gone.
    XCloseDisplay(display);
    return true;
}

bool Desktop::useMenu(const std::string& keys, const std::function<bool()>& shown)
{
    return useMenu("", keys, shown);
}

// The effect is tested before each attempt, so no keys are typed once it shows. The keys may be
// sent up to three times, so a repeat must do no harm.
bool Desktop::useMenu(const std::string& menuKeys, const std::string& itemKeys, const std::function<bool()>& shown)
{
    for (int attempt = 0; attempt < kMenuAttempts && !shown(); ++attempt) {
        // A menu left open by a lost key would take the keys: Escape closes it first.
        if (menuOpen()) {
            runCommand("xdotool key Escape");
            eventually([] { return !menuOpen(); }, kMenuPatience);
        }
        if (!menuKeys.empty()) {
            runCommand("xdotool " + menuKeys);
            // Item keys sent before the menu is up would go to the window beneath it, so a menu
            // that fails to open costs this attempt.
            if (!eventually(menuOpen, kMenuPatience)) {
                continue;
            }
        }
        runCommand("xdotool " + itemKeys);
        eventually(shown, kMenuPatience);
    }
    return shown();
}

bool Desktop::exitThroughFileMenu(const std::string& title, bool discardChanges)
{
    const auto gone = [&] { return findWindow(title).empty(); };
    if (!discardChanges) {
        return useMenu("key alt+f", "key Up Return", gone);
    }
    // With unsaved changes the window stays until the question is answered, so here the menu step
    // has worked once the question appears.
    if (!useMenu("key alt+f", "key Up Return", [] { return !findWindow(kUnsavedChangesTitle).empty(); })) {
        return false;
    }
    runCommand("xdotool key alt+w");
    return eventually(gone);
}

std::vector<uint8_t> Desktop::grab(const wxRect& area)
{
    return Screenshot::capture(area.x, area.y, area.width, area.height).rgb;
}

// Each grab is compared with the one before, at least 300 milliseconds older. If the picture never
// settles, the last grab is returned with no sign of it.
std::vector<uint8_t> Desktop::steadyGrab(const wxRect& area)
{
    std::vector<uint8_t> previous = grab(area);
    std::vector<uint8_t> current;
    eventually([&] {
        std::this_thread::sleep_for(kSettle);
        current = grab(area);
        const bool same = current == previous;
        previous = current;
        return same;
    });
    return current;
}
