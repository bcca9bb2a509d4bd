#pragma once

#include "app/NumberField.h"
#include "export/SolidOptions.h"

struct ExportFormat;
class wxFileDialogCheckBox;
class wxFileDialogCustomize;
class wxFileDialogRadioButton;

// The Export As row's "Solid" check box and "Height (mm)" field: the teapot as one closed solid at a
// real size, for the formats that can carry one (checked and fixed for 3MF, which is always one; off
// for the others). Beside them, "Filled solid" or "Vessel with lid", the vessel with its "Wall (mm)"
// and "Clearance (mm)".
class SolidControl {
public:
    static constexpr const char* kLabel = "Solid";
    static constexpr const char* kHeightLabel = "Height (mm)";
    static constexpr const char* kFilledLabel = "Filled solid";
    static constexpr const char* kVesselLabel = "Vessel with lid";
    static constexpr const char* kWallLabel = "Wall (mm)";
    static constexpr const char* kClearanceLabel = "Clearance (mm)";

    SolidControl(bool solid, const SolidOptions& options);

    void addTo(wxFileDialogCustomize& customizer);

    // As checked, whatever the format.
    bool solid() const;
    // As chosen and typed; the wall and clearance as typed, in range or not (the export refuses
    // them with their range).
    SolidOptions options() const;

    // Offers the check box as the format allows, and the solid's options while it is asked for.
    void offerFor(const ExportFormat* format);

private:
    bool vessel() const;
    // Enables the options that apply to the solid asked for.
    void enableOptions();

    wxFileDialogCheckBox* check = nullptr;
    wxFileDialogRadioButton* filled = nullptr;
    wxFileDialogRadioButton* hollow = nullptr;
    NumberField height;
    NumberField wall;
    NumberField clearance;
    bool chosen; // the person's own choice, kept while a format fixes the box
    SolidOptions::Kind kind;
};
