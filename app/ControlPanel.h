#pragma once

#include "app/SliderBinding.h"
#include "edit/PanelLayout.h"

#include <wx/scrolwin.h>

#include <cstdint>
#include <vector>

class DesignEditor;
class wxBoxSizer;
class wxCommandEvent;
class wxMouseEvent;
class wxSlider;
class wxStaticText;

// The scrolled control panel on the left of the main window: it shows the design's PanelLayout
// (the Reset Values and toggle buttons, the fixed rows and the part sections) and hands every
// slider movement to the editor. The buttons' command events go up to the window.
class ControlPanel : public wxScrolledWindow {
public:
    static constexpr int32_t kFirstSliderId = 6014;
    static constexpr int kResetValuesId = 6002;
    static constexpr int kHideControlPointsId = 6003;
    static constexpr int kShowOriginalId = 6004;
    static constexpr int kRotateId = 6005;

    ControlPanel(wxWindow* parent, const wxSize& size, DesignEditor& editor);

    // Shows the controls of the design as it is; `rotating` is the view's own option.
    void build(bool rotating);
    // Throws the controls away and shows them again; keys go on to the control of the same place.
    void rebuild(bool rotating);
    wxSlider* addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position, int32_t minimum,
                           int32_t maximum, int32_t divisor, int32_t pageSize = 0);
    // A value changed: its slider and label follow (for a value another edit changed, its range too).
    void showValue(SliderKind kind, int32_t row);
    void OnSlider(wxCommandEvent& event);

    wxBoxSizer* panelSizer = nullptr;
    std::vector<SliderBinding> sliderLabels;
    std::vector<wxSlider*> sliders;
    int32_t nextSliderId = kFirstSliderId;
    int32_t spoutMoveSliderIndex = 0;
    wxSlider* spoutMoveSlider = nullptr;
    wxStaticText* spoutMoveLabel = nullptr;

private:
    void addHeading(const wxString& text);
    void addButtons(bool rotating);
    void addRows(const std::vector<PanelLayout::Row>& rows);
    void OnSliderWheel(wxMouseEvent& event);

    DesignEditor& editor;
    // The kind the panel's own slider is editing, while the editor takes its value.
    int32_t editingKind = -1;
    // Wheel rotation over the sliders not yet turned into scrolling.
    int wheelRemainder = 0;
};
