#include "app/ExportOptionsControl.h"

ExportOptionsControl::ExportOptionsControl(const ExportSettings& offered)
    : density(offered.density), solid(offered.solid, offered.heightMm), chosen(offered)
{
}

void ExportOptionsControl::AddCustomControls(wxFileDialogCustomize& customizer)
{
    density.addTo(customizer);
    solid.addTo(customizer);
    solid.offerFor(chosen.format);
}

void ExportOptionsControl::TransferDataFromCustomControls()
{
    chosen.density = density.density();
    chosen.solid = solid.solid();
    chosen.heightMm = solid.heightMm();
}

void ExportOptionsControl::offerFor(const ExportFormat* format)
{
    solid.offerFor(format);
}
