#include "app/ValidationLayers.h"
#include "app/WxCustomApp.h"
#include "model/TeapotProperties.h"
#include "render/Renderer.h"

#include <gdk/gdk.h>
#include <wx/init.h>

#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>

int main(int argc, char** argv)
{
    // The drawing panel presents through an X11 surface, also under XWayland.
    gdk_set_allowed_backends("x11");

    Renderer renderer(validationLayers);
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    std::exception_ptr fatalError;
    try {
        auto* app = new WxCustomApp();
        renderer.app = app;
        app->renderer = &renderer;
        app->fatalError = &fatalError;
        wxApp::SetInstance(app);
        wxEntry(argc, argv);
        if (fatalError) {
            std::rethrow_exception(fatalError);
        }
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
