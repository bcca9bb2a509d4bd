#include "app/WxCustomFrame.h"

#include "app/WxCustomCanvas.h"

namespace {

constexpr int kBorder = 5;

} // namespace

WxCustomFrame::WxCustomFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(kWidth, kHeight), wxDEFAULT_FRAME_STYLE,
              wxString::FromUTF8("frame"))
{
    const wxSize client = GetClientSize();
    controlPanel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(client.x / 3, client.y),
                                        wxBORDER_SUNKEN, wxString::FromUTF8("panel"));

    canvas = new WxCustomCanvas(this, wxPoint(controlPanel->GetPosition().x + controlPanel->GetSize().x, -1),
                                wxSize(client.x - controlPanel->GetSize().x, client.y),
                                wxString::FromUTF8("VulkanCanvasName"));

    mainSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(controlPanel, 1, wxEXPAND | wxALL, kBorder);
    mainSizer->Add(canvas, 0, wxEXPAND | wxALL, kBorder);
    SetSizer(mainSizer);

    canvas->FitInside();
    FitInside();
    Centre(wxBOTH);
}

WxCustomFrame::~WxCustomFrame() = default;
