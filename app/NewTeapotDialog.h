#pragma once

#include "model/TeapotProperties.h"

#include <wx/dialog.h>

#include <cstdint>

class wxBoxSizer;
class wxCheckBox;
class wxButton;
class wxCommandEvent;
class wxKeyEvent;
class wxScrolledWindow;

// "New Teapot": per part a construction mode and a continuity class, and "Debug" for the continuity
// report. The choices go into a private record with the defaults; OK makes it the teapot's record.
class NewTeapotDialog : public wxDialog {
public:
    static constexpr int kWidth = 548;
    static constexpr int kHeight = 512;
    static constexpr int kC0Id = 6007;
    static constexpr int kC1Id = 6008;
    static constexpr int kC2Id = 6009;
    static constexpr int kTopDownId = 6010;
    static constexpr int kBottomUpId = 6011;
    static constexpr int kCenterId = 6012;

    NewTeapotDialog();

    void OnDialogRadio(wxCommandEvent& event);
    void OnDialogOk(wxCommandEvent& event);

    // The class the continuity report checks: the last one above C0 in part order, or C0.
    static int32_t reportedClass(const TeapotProperties& record);

    TeapotProperties record;
    wxScrolledWindow* panel = nullptr;
    wxCheckBox* debugCheckBox = nullptr;
    wxButton* okButton = nullptr;

private:
    void addPartBoxes(TeapotPart part, int top);
    void addDebugRow(wxBoxSizer* dialogSizer);
    void addButtonRow(wxBoxSizer* dialogSizer);
    void OnCharHook(wxKeyEvent& event);
};
