#pragma once

#include <wx/object.h>

#include <cstdint>

struct TeapotProperties;
class wxCheckBox;

// User data of an event binding; each binding fills only what its handler reads.
class UserDataObject : public wxObject {
public:
    int32_t bindingIndex = 0;
    int32_t controlId = 0;
    int32_t part = 0;
    TeapotProperties* record = nullptr;
    wxCheckBox* debugCheckBox = nullptr;
};
