#include "app/ReportWindow.h"

#include <wx/display.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

constexpr int kWidth = 560;
constexpr int kGap = 8;

} // namespace

ReportWindow::ReportWindow(wxWindow* mainWindow)
    : wxFrame(mainWindow, wxID_ANY, kTitle, wxDefaultPosition, wxSize(kWidth, mainWindow->GetSize().y))
{
    // Read-only, not disabled: the text can still be selected and copied.
    text = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_CLOSE_WINDOW, &ReportWindow::OnClose, this);
}

void ReportWindow::showLines(const std::string& lines)
{
    text->ChangeValue(wxString::FromUTF8(lines));
}

void ReportWindow::present()
{
    if (!IsShown()) {
        // Right of the main window where the screen has room, else left of it, else over its right edge.
        const wxRect main = GetParent()->GetScreenRect();
        const wxRect screen = wxDisplay(GetParent()).GetClientArea();
        const int width = GetSize().x;
        int x = main.GetRight() + kGap;
        if (x + width > screen.GetRight()) {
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
        event.Veto();
        return;
    }
    event.Skip();
}
