#pragma once

#include <cstdint>

class wxStaticText;

// Pairs one slider of the control panel with what it edits and the label that shows its value.
struct SliderBinding {
    int32_t kind; // a SliderKind
    int32_t row; // row within the part for the row kinds, 0 otherwise
    wxStaticText* label;
};
