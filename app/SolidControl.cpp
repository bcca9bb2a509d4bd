#include "app/SolidControl.h"

#include "export/ExportFormat.h"
#include "export/SolidExporter.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

constexpr const char* kHint = "One closed solid in millimetres, ready to print or machine (STEP, STL and 3MF)";
constexpr const char* kHeightHint = "The teapot's overall height, standing on the plate";
constexpr int kGap = 6;
constexpr int kHeightDigits = 1;
constexpr double kHeightStep = 1.0;

} // namespace

SolidControl::SolidControl(wxWindow* parent, bool solid, double heightMm)
    : wxPanel(parent)
    , check(new wxCheckBox(this, wxID_ANY, kLabel))
    , height(new wxSpinCtrlDouble(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                  SolidExporter::kMinHeightMm, SolidExporter::kMaxHeightMm, heightMm, kHeightStep))
    , chosen(solid)
{
    check->SetValue(solid);
    check->SetName(kLabel);
    check->SetToolTip(kHint);
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        chosen = event.IsChecked();
        height->Enable(chosen);
    });
    height->SetDigits(kHeightDigits);
    height->SetName(kHeightLabel);
    height->SetToolTip(kHeightHint);
    height->Enable(solid);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * kGap);
    row->Add(new wxStaticText(this, wxID_ANY, kHeightLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(height, 0, wxALIGN_CENTER_VERTICAL);
    SetSizerAndFit(row);
}

bool SolidControl::solid() const
{
    return check->GetValue();
}

double SolidControl::heightMm() const
{
    return height->GetValue();
}

void SolidControl::offerFor(const ExportFormat* format)
{
    const SolidOffer offer = format != nullptr ? format->solid : SolidOffer::Optional;
    const bool checked = offer == SolidOffer::Always || (offer == SolidOffer::Optional && chosen);
    if (check->GetValue() != checked) {
        check->SetValue(checked);
    }
    check->Enable(offer == SolidOffer::Optional);
    height->Enable(checked);
}
