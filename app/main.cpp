#include "app/ValidationLayers.h"
#include "app/WxCustomApp.h"
#include "model/TeapotProperties.h"
#include "render/Renderer.h"

#include <gdk/gdk.h>
#include <wx/init.h>

#include <exception>
#include <iostream>
#include <memory>

int main(int argc, char** argv)
{
    // The drawing panel presents through an X11 surface, also under XWayland.
    gdk_set_allowed_backends("x11");

    Renderer renderer(validationLayers);
    std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    // Every fatal error, of any type and from any handler, ends here: text on standard error, code 1.
    std::exception_ptr fatalError;
    try {
        auto* app = new WxCustomApp();
        renderer.app = app;
        app->renderer = &renderer;
        app->fatalError = &fatalError;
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
