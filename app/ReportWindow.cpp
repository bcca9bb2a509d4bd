/*
 * Shows a rebuild as text and as a table of seams, in a frame placed beside its parent. The
 * constructor builds both controls once; showRebuild then replaces their whole contents through
 * showLines and showSeams, whether or not the frame is visible. Closing normally only hides the
 * frame, so the controls and what they hold are still there when present shows it again.
 */
#include "app/ReportWindow.h"

#include "model/DesignGeneration.h"
#include "model/SeamFinder.h"

#include <wx/display.h>
#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kWidth = 560;
constexpr int kGap = 8;
// The console lines take this share of the height, the seams the rest.
constexpr int kLinesShare = 3;
constexpr int kSeamsShare = 2;
constexpr const char* kSeamsHeading = "Seams";
// Same order as the cells in showSeams. The first four columns hold indices and are left-aligned,
// the rest right-aligned.
constexpr std::array<const char*, 8> kSeamColumns{"Patch A", "Edge A", "Patch B", "Edge B", "Gap", "Angle (\u00b0)",
                                                  "Mean Jump", "Class"};

// Four significant digits, not four decimals: 12.34567 becomes 12.35 and 0.0123456 becomes
// 0.01235.
wxString measure(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.4g", value);
    return text;
}

} // namespace

// The main window must not be null: its height is read here, and present places the frame by it.
ReportWindow::ReportWindow(wxWindow* mainWindow)
    : wxFrame(mainWindow, wxID_ANY, kTitle, wxDefaultPosition, wxSize(kWidth, mainWindow->GetSize().y))
{
    // Read-only, not disabled: the text can still be selected and copied.
    text = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    seamTable = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES);
    for (std::size_t column = 0; column < kSeamColumns.size(); ++column) {
        seamTable->AppendColumn(wxString::FromUTF8(kSeamColumns[column]),
                                column < 4 ? wxLIST_FORMAT_LEFT : wxLIST_FORMAT_RIGHT);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, kLinesShare, wxEXPAND);
    sizer->Add(new wxStaticText(this, wxID_ANY, kSeamsHeading), 0, wxALL, kGap / 2);
    sizer->Add(seamTable, kSeamsShare, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &ReportWindow::OnClose, this);
}

void ReportWindow::showRebuild(const DesignGeneration& generation)
{
    showLines(generation.consoleLines);
    showSeams(generation.analysis().seams);
}

void ReportWindow::showSeams(const std::vector<Seam>& seams)
{
    seamTable->DeleteAllItems();
    long row = 0;
    for (const Seam& seam : SeamFinder::worstFirst(seams)) {
        const std::array<wxString, kSeamColumns.size()> cells{
            std::to_string(seam.patchA), std::to_string(seam.edgeA), std::to_string(seam.patchB),
            std::to_string(seam.edgeB),  measure(seam.gap),           measure(seam.angleDegrees),
            measure(seam.meanJump),      SeamFinder::className(seam.seamClass)};
        seamTable->InsertItem(row, cells[0]);
        // InsertItem has created the row with its first cell; SetItem only fills cells of an
        // existing row, so this starts at column 1.
        for (std::size_t column = 1; column < cells.size(); ++column) {
            seamTable->SetItem(row, static_cast<int>(column), cells[column]);
        }
        ++row;
    }
}

void ReportWindow::showLines(const std::string& lines)
{
    // ChangeValue replaces the text without sending a text event, as SetValue would.
    text->ChangeValue(wxString::FromUTF8(lines));
}

void ReportWindow::present()
{
    // A window already on screen stays where the person put it.
    if (!IsShown()) {
        // Right of the main window where the screen has room, else left of it, else over its right edge.
        const wxRect main = GetParent()->GetScreenRect();
        const wxRect screen = wxDisplay(GetParent()).GetClientArea();
        const int width = GetSize().x;
        int x = main.GetRight() + kGap;
        if (x + width > screen.GetRight()) {
            // With a screen from 0 to 1919, a width of 560 and a main window from 600 to 1599, the
            // right side would need 1607 + 560, so x becomes 600 - 8 - 560 = 32. A main window
            // starting at 300 would give -268, which is raised to 0.
            x = std::max(screen.GetLeft(), main.GetLeft() - kGap - width);
        }
        Move(x, main.GetTop());
    }
    Show();
    Raise();
}

void ReportWindow::OnClose(wxCloseEvent& event)
{
    // Closed with the main window (no veto possible), hidden otherwise.
    if (event.CanVeto()) {
        Hide();
        // The veto keeps the frame from being destroyed; Skip below lets the default handler
        // destroy it.
        event.Veto();
        return;
    }
    event.Skip();
}
