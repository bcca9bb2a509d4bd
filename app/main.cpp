#include "app/ProcessHeap.h"
#include "app/ShowableDesign.h"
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

namespace {

constexpr int kExitBadDesign = 2;

// `kettlewright [FILE]`: the design to start with, read into the record. A bad design or a second
// argument is reported on standard error and gives no value.
std::optional<std::string> startDesign(int argc, char** argv, TeapotProperties& record)
{
    if (argc > 2) {
        std::cerr << "usage: kettlewright [FILE]" << std::endl;
        return std::nullopt;
    }
    if (argc < 2) {
        return std::string();
    }
    try {
        ShowableDesign::read(argv[1], record);
    } catch (const DesignFile::Error& error) {
        std::cerr << "kettlewright: " << error.what() << std::endl;
        return std::nullopt;
    }
    return std::string(argv[1]);
}

} // namespace

int main(int argc, char** argv)
{
    ProcessHeap::keepFreedMemoryMapped();
    // The drawing panel presents through an X11 surface, also under XWayland.
    gdk_set_allowed_backends("x11");

    Renderer renderer(validationLayers);
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    const std::optional<std::string> designPath = startDesign(argc, argv, *properties);
    if (!designPath) {
        return kExitBadDesign;
    }
    // Every fatal error, of any type and from any handler, ends here: text on standard error, code 1.
    std::exception_ptr fatalError;
    try {
        auto* app = new WxCustomApp();
        renderer.app = app;
        app->renderer = &renderer;
        app->fatalError = &fatalError;
        app->designPath = *designPath;
        wxApp::SetInstance(app);
        wxEntry(argc, argv);
    } catch (...) {
        if (!fatalError) {
            fatalError = std::current_exception();
        }
    }
    if (fatalError) {
        std::cerr << WxCustomApp::errorText(fatalError) << std::endl;
        return 1;
    }
    return 0;
}
