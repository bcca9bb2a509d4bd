#include "app/CommandLine.h"
#include "app/ProcessHeap.h"
#include "edit/ShowableDesign.h"
#include "app/ValidationLayers.h"
#include "app/WxCustomApp.h"
#include "model/DesignFile.h"
#include "model/TeapotProperties.h"
#include "render/Renderer.h"

#include <gdk/gdk.h>
#include <wx/init.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// X11 comes last: its macros (None, Bool...) would clash with the other headers.
#include <X11/Xlib.h>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadDesign = 2;

// The design named on the command line, read into the record; a bad one is reported on standard
// error, gives no value and leaves the reason in `refusal`.
std::optional<std::string> startDesign(const std::optional<std::string>& path, TeapotProperties& record,
                                       std::string& refusal)
{
    if (!path) {
        return std::string();
    }
    try {
        ShowableDesign::read(*path, record);
    } catch (const DesignFile::Error& error) {
        std::cerr << "kettlewright: " << error.what() << std::endl;
        refusal = error.what();
        return std::nullopt;
    }
    return *path;
}

using DisplayConnection = std::unique_ptr<Display, int (*)(Display*)>;

// The X display, opened before the toolkit tries: the toolkit would report its failure in a box it
// cannot show, with warnings, and no exit code to go by. Null when it cannot be opened. Kept open
// while the program runs: a server that resets when its last client leaves would refuse the
// toolkit's own connection in the moment after this one closed.
DisplayConnection openDisplay()
{
    return DisplayConnection(XOpenDisplay(nullptr), &XCloseDisplay);
}

void reportNoDisplay()
{
    const std::string name = XDisplayName(nullptr);
    std::cerr << "kettlewright: cannot open display " << (name.empty() ? "(DISPLAY is not set)" : name) << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine commandLine = CommandLine::read(argc, argv);
    if (commandLine.request != CommandLine::Request::Start) {
        return commandLine.answer(std::cout, std::cerr);
    }
    ProcessHeap::keepFreedMemoryMapped();
    // The drawing panel presents through an X11 surface, also under XWayland.
    gdk_set_allowed_backends("x11");

    Renderer renderer(validationLayers);
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    std::string refusal;
    const std::optional<std::string> designPath = startDesign(commandLine.designPath, *properties, refusal);
    const DisplayConnection display = openDisplay();
    // A refused design is said on standard error already; with a display, a box says it too instead
    // of the main window: a design opened from a file manager has no terminal to show the line.
    if (!display && !designPath) {
        return kExitBadDesign;
    }
    if (!display) {
        reportNoDisplay();
        return kExitFailure;
    }
    // Every fatal error, of any type and from any handler, ends here: text on standard error, code 1.
    std::exception_ptr fatalError;
    int toolkitResult = 0;
    try {
        auto* app = new WxCustomApp();
        renderer.app = app;
        app->renderer = &renderer;
        app->fatalError = &fatalError;
        app->designPath = designPath.value_or(std::string());
        app->refusedDesign = refusal;
        wxApp::SetInstance(app);
        toolkitResult = wxEntry(argc, argv);
    } catch (...) {
        if (!fatalError) {
            fatalError = std::current_exception();
        }
    }
    if (fatalError) {
        std::cerr << WxCustomApp::errorText(fatalError) << std::endl;
        return kExitFailure;
    }
    if (!designPath) {
        return kExitBadDesign;
    }
    if (toolkitResult != 0) {
        std::cerr << "kettlewright: the toolkit did not start" << std::endl;
        return kExitFailure;
    }
    return 0;
}
