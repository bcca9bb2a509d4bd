/*
 * Puts the solid's options into a file dialog and reads them back. Until addTo has made the
 * controls, solid answers with the constructor's value; afterwards it reads the check box, while
 * the kind follows the radio buttons. offerFor applies the format's rule to the box, and
 * enableOptions then enables only the fields that apply. vessel and enableOptions use the controls
 * unchecked, so addTo must come first.
 */
#include "app/SolidControl.h"

#include "export/ExportFormat.h"
#include "export/SolidExporter.h"

// The header leans on the events without including them.
#include <wx/event.h>
#include <wx/filedlgcustomize.h>

#include <limits>

namespace {

constexpr int kHeightDigits = 1;
constexpr int kVesselDigits = 2;
// The wall's and clearance's ranges are checked by the options themselves, the wall's depending on
// the height: the fields take any number.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

} // namespace

SolidControl::SolidControl(bool solid, const SolidOptions& options)
    : height(SolidExporter::kMinHeightMm, SolidExporter::kMaxHeightMm, kHeightDigits, options.heightMm),
      wall(-kUnbounded, kUnbounded, kVesselDigits, options.wallMm),
      clearance(-kUnbounded, kUnbounded, kVesselDigits, options.clearanceMm), chosen(solid), kind(options.kind)
{
}

void SolidControl::addTo(wxFileDialogCustomize& customizer)
{
    check = customizer.AddCheckBox(kLabel);
    check->SetValue(chosen);
    check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        chosen = event.IsChecked();
        enableOptions();
    });
    height.addTo(customizer, kHeightLabel);
    filled = customizer.AddRadioButton(kFilledLabel);
    hollow = customizer.AddRadioButton(kVesselLabel);
    (kind == SolidOptions::Kind::Vessel ? hollow : filled)->SetValue(true);
    for (wxFileDialogRadioButton* button : {filled, hollow}) {
        // Both buttons share this handler, which reads the resulting state instead of asking which
        // one was pressed.
        button->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            kind = vessel() ? SolidOptions::Kind::Vessel : SolidOptions::Kind::Filled;
            enableOptions();
        });
    }
    wall.addTo(customizer, kWallLabel);
    clearance.addTo(customizer, kClearanceLabel);
    enableOptions();
}

bool SolidControl::solid() const
{
    return check != nullptr ? check->GetValue() : chosen;
}

SolidOptions SolidControl::options() const
{
    return {kind, height.value(), wall.value(), clearance.value()};
}

void SolidControl::offerFor(const ExportFormat* format)
{
    if (check == nullptr) {
        return;
    }
    // No format counts as Optional, leaving the choice to the person.
    const SolidOffer offer = format != nullptr ? format->solid : SolidOffer::Optional;
    // A choice of true shows as unchecked while a format offers no solid, and comes back with the
    // next Optional one.
    const bool checked = offer == SolidOffer::Always || (offer == SolidOffer::Optional && chosen);
    if (check->GetValue() != checked) {
        check->SetValue(checked);
    }
    check->Enable(offer == SolidOffer::Optional);
    enableOptions();
}

bool SolidControl::vessel() const
{
    return hollow->GetValue();
}

void SolidControl::enableOptions()
{
    // The box is read, not the stored choice: a format that is always solid needs its options
    // enabled even when the person had left the box off.
    const bool checked = check->GetValue();
    height.enable(checked);
    filled->Enable(checked);
    hollow->Enable(checked);
    wall.enable(checked && vessel());
    clearance.enable(checked && vessel());
}
