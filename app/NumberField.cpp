/*
 * Shows a number in a text field of the file dialog and turns the text back into a usable value.
 */
#include "app/NumberField.h"

// The header leans on the events without including them.
#include <wx/event.h>
#include <wx/filedlgcustomize.h>

#include <algorithm>
#include <cmath>

NumberField::NumberField(double minimum, double maximum, int digits, double offered)
    : minimum(minimum), maximum(maximum), digits(digits), offered(offered)
{
}

void NumberField::addTo(wxFileDialogCustomize& customizer, const wxString& label)
{
    text = customizer.AddTextCtrl(label);
    // Written and read in the C locale's form, whatever the person's: "42.5".
    text->SetValue(wxString::FromCDouble(offered, digits));
}

void NumberField::enable(bool enabled)
{
    // Needs addTo first: the text pointer is null until then.
    text->Enable(enabled);
}

double NumberField::value() const
{
    return text != nullptr ? read(text->GetValue(), minimum, maximum, digits, offered) : offered;
}

double NumberField::read(const wxString& text, double minimum, double maximum, int digits, double offered)
{
    double number = 0.0;
    // Text such as "nan" or "inf" may convert, so it is refused here before it can reach the
    // clamp.
    if (!text.Strip(wxString::both).ToCDouble(&number) || !std::isfinite(number)) {
        return offered;
    }
    const double scale = std::pow(10.0, digits);
    // With one digit, "42.567" becomes 425.67, then 426, then 42.6; clamping last keeps the result
    // within the limits.
    return std::clamp(std::round(number * scale) / scale, minimum, maximum);
}
