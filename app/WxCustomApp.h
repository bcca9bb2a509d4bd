#pragma once

#include "model/DesignGeneration.h"

#include <wx/app.h>

#include <exception>
#include <string>

class Renderer;
class WxCustomFrame;

// The application object: opens the main window and carries the renderer, the window and the
// design's last generation to every part of the shell. It is also the one way out after an error.
class WxCustomApp : public wxApp {
public:
    ~WxCustomApp() override;

    bool OnInit() override;

    // Every event handler runs through here: an error escaping one, whatever its type, goes to
    // failFatally. (Left to the toolkit, an error from a queued event would unwind through the
    // GTK main loop and skip the box.)
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;

    // What still reaches the toolkit's own catch takes the same path.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    // The one path for a fatal error, whatever its type: recorded for main (which writes its text
    // to standard error and returns 1), drawing stops, and where the main window exists one box
    // tells the user before the main loop ends. Only the first error counts: a persistent failure
    // never piles up boxes. Without a text of its own, the box shows the error's text.
    void failFatally(std::exception_ptr error, const std::string& caption = kErrorCaption,
                     const std::string& text = std::string());

    // Once a fatal error is recorded nothing more is drawn: the renderer may be half rebuilt.
    bool failed() const { return fatalError != nullptr && *fatalError; }

    // The text of any exception: what() for a std::exception, a fixed text for anything else.
    static std::string errorText(const std::exception_ptr& error);

    static constexpr const char* kErrorCaption = "Kettlewright Error";
    static constexpr const char* kVulkanErrorCaption = "Vulkan Error";
    static constexpr const char* kVulkanErrorPrefix = "Error encountered trying to create the Vulkan canvas:\n";
    static constexpr const char* kDesignNotOpenedCaption = "Design Not Opened";

    // The shared design generated afresh, its console lines printed: from now on what the view
    // draws, and what the report, the surface menu and shaping in the view read.
    const DesignGeneration& generate();

    WxCustomFrame* frame = nullptr;
    Renderer* renderer = nullptr;
    // The design's last generation; empty until the drawing panel makes the first.
    DesignGeneration generation;
    // Set by main, which outlives the application object.
    std::exception_ptr* fatalError = nullptr;
    // The design named on the command line, already in the record; empty when none.
    std::string designPath;
    // Why the design named on the command line was refused, naming the file; when set, a box says
    // so and the toolkit ends without a main window.
    std::string refusedDesign;

private:
    void showErrorBox(const std::string& caption, const std::string& text);
};

wxDECLARE_APP(WxCustomApp);
