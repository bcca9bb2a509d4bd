#pragma once

#include <wx/panel.h>

#include <cstdint>

class wxSpinCtrl;

// The Export As dialog's "Density" control: samples along each patch edge of a mesh export.
class DensityControl : public wxPanel {
public:
    static constexpr const char* kLabel = "Density";

    explicit DensityControl(wxWindow* parent);

    uint32_t density() const;

private:
    wxSpinCtrl* spin;
};
