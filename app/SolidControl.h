#pragma once

#include "app/NumberField.h"

struct ExportFormat;
class wxFileDialogCheckBox;
class wxFileDialogCustomize;

// The Export As row's "Solid" check box and "Height (mm)" field: the teapot as one closed solid at a
// real size, for the formats that can carry one (checked and fixed for 3MF, which is always one; off
// for the others).
class SolidControl {
public:
    static constexpr const char* kLabel = "Solid";
    static constexpr const char* kHeightLabel = "Height (mm)";

    SolidControl(bool solid, double heightMm);

    void addTo(wxFileDialogCustomize& customizer);

    // As checked, whatever the format.
    bool solid() const;
    double heightMm() const;

    // Offers the check box as the format allows, and the height while the solid is asked for.
    void offerFor(const ExportFormat* format);

private:
    wxFileDialogCheckBox* check = nullptr;
    NumberField height;
    bool chosen; // the person's own choice, kept while a format fixes the box
};
