#include "app/ValidationLayers.h"
#include "app/WxCustomApp.h"
#include "model/TeapotProperties.h"
#include "render/Renderer.h"

#include <gdk/gdk.h>
#include <malloc.h>
#include <wx/init.h>

#include <exception>
#include <iostream>
#include <memory>

namespace {

// Larger than any block the Vulkan driver frees and allocates again on every frame.
constexpr int kKeptHeapBytes = 32 * 1024 * 1024;

// The software Vulkan driver frees and reallocates buffers of a few megabytes on every frame. By
// default the C library hands such memory back to the system and the next frame faults it in
// again, page by page, which costs most of a frame. Served from the heap and never trimmed, the
// memory stays mapped.
void keepFreedMemoryMapped()
{
    mallopt(M_MMAP_THRESHOLD, kKeptHeapBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes * 2);
    mallopt(M_TOP_PAD, kKeptHeapBytes);
}

} // namespace

int main(int argc, char** argv)
{
    keepFreedMemoryMapped();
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
