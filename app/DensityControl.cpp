#include "app/DensityControl.h"

#include "model/SurfaceSampling.h"
#include "model/Tessellation.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

constexpr const char* kHint = "Samples along each patch edge of a mesh (STEP and IGES keep the exact surfaces)";
constexpr int kGap = 6;

} // namespace

DensityControl::DensityControl(wxWindow* parent)
    : wxPanel(parent)
    // The spin control keeps the value in its range; the view's own density is offered.
    , spin(new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                          SurfaceSampling::kMinDensity, SurfaceSampling::kMaxDensity, kGridSize))
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, kLabel), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    spin->SetName(kLabel);
    spin->SetToolTip(kHint);
    SetSizerAndFit(row);
}

uint32_t DensityControl::density() const
{
    return static_cast<uint32_t>(spin->GetValue());
}
