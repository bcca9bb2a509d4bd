/*
 * Builds the Export As row from the offered settings and, on acceptance, copies its density and
 * solid fields back; the folder and format stay as offered.
 */
#include "app/ExportOptionsControl.h"

ExportOptionsControl::ExportOptionsControl(const ExportSettings& offered)
    : density(offered.density), solid(offered.solid, offered.solidOptions()), chosen(offered)
{
}

void ExportOptionsControl::AddCustomControls(wxFileDialogCustomize& customizer)
{
    density.addTo(customizer);
    solid.addTo(customizer);
    // The row opens with the solid as the offered format allows; later format changes come through
    // offerFor.
    solid.offerFor(chosen.format);
}

void ExportOptionsControl::TransferDataFromCustomControls()
{
    chosen.density = density.density();
    chosen.solid = solid.solid();
    const SolidOptions options = solid.options();
    chosen.heightMm = options.heightMm;
    chosen.vessel = options.kind == SolidOptions::Kind::Vessel;
    chosen.wallMm = options.wallMm;
    chosen.clearanceMm = options.clearanceMm;
}

void ExportOptionsControl::offerFor(const ExportFormat* format)
{
    solid.offerFor(format);
}
