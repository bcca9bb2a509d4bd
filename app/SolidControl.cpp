#include "app/SolidControl.h"

#include "export/ExportFormat.h"
#include "export/SolidExporter.h"

// The header leans on the events without including them.
#include <wx/event.h>
#include <wx/filedlgcustomize.h>

namespace {

constexpr int kHeightDigits = 1;

} // namespace

SolidControl::SolidControl(bool solid, double heightMm)
    : height(SolidExporter::kMinHeightMm, SolidExporter::kMaxHeightMm, kHeightDigits, heightMm), chosen(solid)
{
}

void SolidControl::addTo(wxFileDialogCustomize& customizer)
{
    check = customizer.AddCheckBox(kLabel);
    check->SetValue(chosen);
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        chosen = event.IsChecked();
        height.enable(chosen);
    });
    height.addTo(customizer, kHeightLabel);
    height.enable(chosen);
}

bool SolidControl::solid() const
{
    return check != nullptr ? check->GetValue() : chosen;
}

double SolidControl::heightMm() const
{
    return height.value();
}

void SolidControl::offerFor(const ExportFormat* format)
{
    if (check == nullptr) {
        return;
    }
    const SolidOffer offer = format != nullptr ? format->solid : SolidOffer::Optional;
    const bool checked = offer == SolidOffer::Always || (offer == SolidOffer::Optional && chosen);
    if (check->GetValue() != checked) {
        check->SetValue(checked);
    }
    check->Enable(offer == SolidOffer::Optional);
    height.enable(checked);
}
