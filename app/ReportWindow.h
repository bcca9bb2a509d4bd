#pragma once

#include <wx/frame.h>

#include <string>

class wxCloseEvent;
class wxTextCtrl;

// A window beside the main one showing the console lines of the last rebuild, selectable and
// copyable. Closing it only hides it; View > Report shows it again.
class ReportWindow : public wxFrame {
public:
    static constexpr const char* kTitle = "Kettlewright Report";

    explicit ReportWindow(wxWindow* mainWindow);

    // Replaces the text with the lines of one rebuild.
    void showLines(const std::string& lines);
    // Shows the window beside the main one, or brings it to the front.
    void present();

    wxTextCtrl* text = nullptr;

private:
    void OnClose(wxCloseEvent& event);
};
