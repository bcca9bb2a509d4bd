#pragma once

#include <wx/panel.h>

struct ExportFormat;
class wxCheckBox;
class wxSpinCtrlDouble;

// The Export As dialog's "Solid" check box and "Height (mm)" field: the teapot as one closed
// solid at a real size, for the formats that can carry one (checked and fixed for 3MF, which is
// always one; off for the others).
class SolidControl : public wxPanel {
public:
    static constexpr const char* kLabel = "Solid";
    static constexpr const char* kHeightLabel = "Height (mm)";

    SolidControl(wxWindow* parent, bool solid, double heightMm);

    // As checked, whatever the format.
    bool solid() const;
    double heightMm() const;

    // Offers the check box as the format allows, and the height while the solid is asked for.
    void offerFor(const ExportFormat* format);

private:
    wxCheckBox* check;
    wxSpinCtrlDouble* height;
    bool chosen; // the person's own choice, kept while a format fixes the box
};
