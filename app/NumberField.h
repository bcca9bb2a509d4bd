#pragma once

#include <wx/string.h>

class wxFileDialogCustomize;
class wxFileDialogTextCtrl;

// A number in a file dialog's own row. The row takes text fields but no spin controls, so the field
// reads its text as a spin control would keep its value: rounded to the field's digits, a number
// outside the range brought into it, and text that is no number leaving the value offered.
class NumberField {
public:
    NumberField(double minimum, double maximum, int digits, double offered);

    // The label and the field, showing the offered value.
    void addTo(wxFileDialogCustomize& customizer, const wxString& label);
    void enable(bool enabled);
    // As typed, or as offered before the field was added.
    double value() const;

    // The value `text` stands for, with `digits` decimals, in `minimum`..`maximum`; `offered` when it
    // is no number.
    static double read(const wxString& text, double minimum, double maximum, int digits, double offered);

private:
    double minimum;
    double maximum;
    int digits;
    double offered;
    wxFileDialogTextCtrl* text = nullptr;
};
