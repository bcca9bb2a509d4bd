#include "tests/support/Desktop.h"

#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"

#include <cstdio>
#include <sstream>
#include <thread>

namespace {

constexpr auto kPoll = std::chrono::milliseconds(200);
constexpr auto kSettle = std::chrono::milliseconds(300);
constexpr int kMenuAttempts = 3;
constexpr auto kMenuPatience = std::chrono::seconds(10);
constexpr const char* kUnsavedChangesTitle = "Unsaved Changes";

} // namespace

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

std::string Desktop::findWindow(const std::string& title)
{
    const std::string found = output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
    return found.substr(0, found.find('\n'));
}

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

bool Desktop::useMenu(const std::string& keys, const std::function<bool()>& shown)
{
    for (int attempt = 0; attempt < kMenuAttempts && !shown(); ++attempt) {
        // Escape first closes a menu left open by a lost key.
        runCommand("xdotool key Escape sleep 0.3 " + keys);
        eventually(shown, kMenuPatience);
    }
    return shown();
}

bool Desktop::exitThroughFileMenu(const std::string& title, bool discardChanges)
{
    const std::string keys = "key alt+f sleep 1 key Up sleep 0.5 key Return";
    const auto gone = [&] { return findWindow(title).empty(); };
    if (!discardChanges) {
        return useMenu(keys, gone);
    }
    if (!useMenu(keys, [] { return !findWindow(kUnsavedChangesTitle).empty(); })) {
        return false;
    }
    runCommand("xdotool key alt+w");
    return eventually(gone);
}

std::vector<uint8_t> Desktop::grab(const wxRect& area)
{
    return Screenshot::capture(area.x, area.y, area.width, area.height).rgb;
}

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
