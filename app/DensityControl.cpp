/*
 * Wraps a number field made with the sampling's density limits and the offered density, and
 * returns its value unsigned.
 */
#include "app/DensityControl.h"

#include "model/SurfaceSampling.h"

DensityControl::DensityControl(uint32_t offered)
    : field(SurfaceSampling::kMinDensity, SurfaceSampling::kMaxDensity, 0, offered)
{
}

void DensityControl::addTo(wxFileDialogCustomize& customizer)
{
    field.addTo(customizer, kLabel);
}

uint32_t DensityControl::density() const
{
    return static_cast<uint32_t>(field.value());
}
