#pragma once

#include <functional>
#include <string>

// Answers the toolkit's message boxes with OK as soon as they appear, so that no test waits for a
// person; each box's title and text are handed to the callback first. Questions, which have no OK
// button, are left open for the test to answer.
class DialogCloser {
public:
    using Seen = std::function<void(const std::string& title, const std::string& text)>;

    // Polls the open windows from the GLib main loop (also inside a modal dialog's own loop).
    static void start(Seen seen);
};
