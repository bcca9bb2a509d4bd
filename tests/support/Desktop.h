#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Xlib's own declaration of its display, so that this header need not bring in Xlib's macros.
typedef struct _XDisplay Display;

// The X display seen from outside, as a person sees and drives it: windows found by title with
// xdotool, and screen pixels.
class Desktop {
public:
    // Bound on how long the program may take to react under software rendering; a working program
    // answers far sooner.
    static constexpr std::chrono::seconds kPatience {30};

    // What the shell command line writes to standard output.
    static std::string output(const std::string& command);

    // Polls the condition until it holds (true) or the patience runs out (false).
    static bool eventually(const std::function<bool()>& condition, std::chrono::seconds patience = kPatience);

    // The first visible window whose title is exactly `title`, or "" when there is none.
    static std::string findWindow(const std::string& title);
    static wxPoint windowOrigin(const std::string& window);

    // Turns the X server's key repeat on or off; the test servers start without it. True when the
    // server was reached.
    static bool keyRepeat(bool on);

    // Whether the X server shows the window: mapped, and every window it lies in mapped too.
    static bool viewable(Display* display, unsigned long window);

    // Whether a menu of the menu bar (or a context menu) is on screen.
    static bool menuOpen();

    // Types a command's keys (an xdotool command line, e.g. "key ctrl+e") until its effect shows;
    // true when it did. A busy machine may lose keys, so a person would try again.
    static bool useMenu(const std::string& keys, const std::function<bool()>& shown);

    // Opens a menu with its keys and, once it is on screen, chooses an item with the item's keys (both
    // xdotool command lines, e.g. "key alt+f" and "key n"), until the effect shows; true when it did.
    static bool useMenu(const std::string& menuKeys, const std::string& itemKeys, const std::function<bool()>& shown);

    // File, Exit through the menu's mnemonic and its last item; true once no window of that title (a
    // pattern, as findWindow takes it) is left. With `discardChanges`, the question about unsaved
    // changes that comes first is answered with Close without Saving (Alt+W).
    static bool exitThroughFileMenu(const std::string& title = "Kettlewright", bool discardChanges = false);

    // The pixels of a screen rectangle; steadyGrab waits until two grabs in a row agree, that is
    // until the drawing has settled.
    static std::vector<uint8_t> grab(const wxRect& area);
    static std::vector<uint8_t> steadyGrab(const wxRect& area);
};
