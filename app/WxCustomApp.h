#pragma once

#include <wx/app.h>

#include <exception>
#include <string>

class Renderer;
class WxCustomFrame;

// The application object: opens the main window and carries the renderer and the window to
// every part of the shell.
class WxCustomApp : public wxApp {
public:
    ~WxCustomApp() override;

    bool OnInit() override;

    // The toolkit would swallow an error escaping an event handler and end with exit code 0;
    // both hand it to main instead, through fatalError, and leave the main loop.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;

    // Ends the main loop because of a fatal error, which main reports and turns into exit code 1.
    void failFatally(std::exception_ptr error);

    // Once a fatal error is recorded nothing more is drawn: the renderer may be half rebuilt.
    bool failed() const { return fatalError != nullptr && *fatalError; }

    WxCustomFrame* frame = nullptr;
    Renderer* renderer = nullptr;
    // Set by main, which outlives the application object.
    std::exception_ptr* fatalError = nullptr;
    // The design named on the command line, already in the record; empty when none.
    std::string designPath;
};

wxDECLARE_APP(WxCustomApp);
