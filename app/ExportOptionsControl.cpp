#include "app/ExportOptionsControl.h"

#include "app/DensityControl.h"
#include "app/SolidControl.h"
#include "export/ExportFormat.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>

namespace {

constexpr int kGap = 18;

} // namespace

ExportOptionsControl::ExportOptionsControl(wxWindow* parent, const ExportAsDialog::Options& offered)
    : wxPanel(parent)
    , density(new DensityControl(this))
    , solid(new SolidControl(this, offered.solid, offered.heightMm))
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(density, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    row->Add(solid, 0, wxALIGN_CENTER_VERTICAL);
    SetSizerAndFit(row);
    Bind(wxEVT_UPDATE_UI, &ExportOptionsControl::OnUpdateUI, this);
}

ExportAsDialog::Options ExportOptionsControl::options() const
{
    return {density->density(), solid->solid(), solid->heightMm()};
}

wxWindow* ExportOptionsControl::create(wxWindow* parent)
{
    return new ExportOptionsControl(parent, ExportAsDialog::offeredOptions(*wxConfigBase::Get()));
}

void ExportOptionsControl::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (const auto* dialog = wxDynamicCast(GetParent(), wxFileDialog)) {
        const int filter = dialog->GetCurrentlySelectedFilterIndex();
        solid->offerFor(filter >= 0 ? ExportFormat::at(static_cast<std::size_t>(filter)) : nullptr);
    }
    event.Skip();
}
