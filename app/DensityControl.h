#pragma once

#include "app/NumberField.h"

#include <cstdint>

class wxFileDialogCustomize;

// The Export As row's "Density": samples along each patch edge of a mesh export.
class DensityControl {
public:
    static constexpr const char* kLabel = "Density";

    explicit DensityControl(uint32_t offered);

    void addTo(wxFileDialogCustomize& customizer);
    uint32_t density() const;

private:
    NumberField field;
};
