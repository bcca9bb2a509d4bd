#pragma once

#include <wx/frame.h>

#include <string>
#include <vector>

#include "model/SurfaceAnalysis.h"

class DesignGeneration;
class wxCloseEvent;
class wxListCtrl;
class wxTextCtrl;

// A window beside the main one showing the console lines of the last rebuild, selectable and
// copyable, and below them the seams of its surface, worst first. Closing it only hides it;
// View > Report shows it again.
class ReportWindow : public wxFrame {
public:
    static constexpr const char* kTitle = "Kettlewright Report";

    explicit ReportWindow(wxWindow* mainWindow);

    // Shows the console lines and the seams of a generation.
    void showRebuild(const DesignGeneration& generation);
    // Replaces the text with the lines of one rebuild.
    void showLines(const std::string& lines);
    // Replaces the table's rows: one per seam, worst first.
    void showSeams(const std::vector<Seam>& seams);
    // Shows the window beside the main one, or brings it to the front.
    void present();

    wxTextCtrl* text = nullptr;
    wxListCtrl* seamTable = nullptr;

private:
    void OnClose(wxCloseEvent& event);
};
