/*
 * Builds a scrolled column of buttons, headings and slider rows from the design's layout, and
 * carries values both ways between the sliders and the editor. `sliders` and `sliderLabels` run in
 * parallel: the index kept with a slider's event binding finds the slider in one and its kind, row
 * and label in the other. A movement goes through OnSlider to the editor, and showValue copies a
 * value of the design back to its slider and label. A rebuild empties both vectors along with the
 * controls before it builds again, so that the indices start afresh.
 */
#include "app/ControlPanel.h"

#include "app/UserDataObject.h"
#include "edit/DesignEditor.h"
#include "edit/SliderUnits.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int kButtonFlags = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM;
constexpr int kButtonBorder = 20;
constexpr int kHeadingBorder = 5;
constexpr int kRowBorder = 5;
constexpr int kRowGap = 5;
constexpr int kTopGap = 10;
constexpr int kSectionGap = 3;
constexpr int kScrollStep = 5;
// Scroll units (of kScrollStep pixels) the panel moves per wheel notch over a slider.
constexpr int kWheelScrollUnits = 10;

struct ToggleSpec {
    int id;
    const char* label;
};
constexpr ToggleSpec kToggles[] = {
    {ControlPanel::kHideControlPointsId, "Hide Control Points"},
    {ControlPanel::kShowOriginalId, "Show Original"},
    {ControlPanel::kRotateId, "Rotate"},
};

wxString labelText(const wxString& stem, float shown)
{
    return wxString::Format("%s: %f", stem, static_cast<double>(shown));
}

} // namespace

ControlPanel::ControlPanel(wxWindow* parent, const wxSize& size, DesignEditor& editor)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_SUNKEN, "panel"), editor(editor)
{
}

void ControlPanel::build(bool rotating)
{
    const PanelLayout layout = PanelLayout::of(editor.design());
    panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(-1, kTopGap, 0);
    addButtons(rotating);
    addRows(layout.fixedRows);
    for (const PanelLayout::Section& section : layout.sections) {
        if (section.spacerBeforeHeading) {
            panelSizer->Add(-1, kSectionGap, 1);
        }
        addHeading(section.heading);
        addRows(section.rows);
    }
    SetSizer(panelSizer);
    // FitInside takes the scrollable area from the sizer's minimum size, so the sizer has to be
    // filled and set before it; the panel's own size stays.
    FitInside();
    SetScrollRate(kScrollStep, kScrollStep);
    // A rebuild keeps the panel's size, so no size event would place the new controls.
    Layout();
}

// The view outlives the controls, and a design brings its own view flags: no button may claim
// the opposite of what is shown.
void ControlPanel::addButtons(bool rotating)
{
    auto* reset = new wxButton(this, kResetValuesId, "Reset Values", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    panelSizer->Add(reset, 1, kButtonFlags, kButtonBorder);
    const TeapotProperties& design = editor.design();
    // Matched to kToggles by index, so both lists must keep the same order and length. The first
    // state is negated because its button hides what the flag shows.
    const bool pressed[] = {!design.showControlPoints.load(), design.showOriginal.load(), rotating};
    for (std::size_t i = 0; i < std::size(kToggles); ++i) {
        auto* toggle = new wxToggleButton(this, kToggles[i].id, kToggles[i].label, wxDefaultPosition, wxDefaultSize,
                                          0, wxDefaultValidator, "check");
        panelSizer->Add(toggle, 1, kButtonFlags, kButtonBorder);
        toggle->SetValue(pressed[i]);
    }
}

void ControlPanel::addHeading(const wxString& text)
{
    auto* heading = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    panelSizer->Add(heading, 1, kButtonFlags, kHeadingBorder);
}

void ControlPanel::addRows(const std::vector<PanelLayout::Row>& rows)
{
    for (const PanelLayout::Row& row : rows) {
        if (!row.heading.empty()) {
            addHeading(row.heading);
        }
        wxSlider* slider = addSliderRow(row.stem, row.kind, row.row, row.position, row.minimum, row.maximum,
                                        SliderUnits::perValue(row.kind), row.pageSize);
        // addSliderRow has just added this row to both vectors, so their last entries are the
        // spout's slider and label.
        if (row.kind == SpoutMove) {
            spoutMoveSliderIndex = static_cast<int32_t>(sliders.size()) - 1;
            spoutMoveSlider = slider;
            spoutMoveLabel = sliderLabels.back().label;
        }
    }
}

// Adds one slider and one binding per call, which keeps the two vectors equally long, and gives
// the event handler the index of the new pair.
wxSlider* ControlPanel::addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position,
                                     int32_t minimum, int32_t maximum, int32_t divisor, int32_t pageSize)
{
    const int id = nextSliderId;
    auto* slider = new wxSlider(this, id, position, minimum, maximum, wxDefaultPosition, wxDefaultSize,
                                wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    if (pageSize > 0) {
        slider->SetPageSize(pageSize);
    }
    sliders.push_back(slider);

    // The label shows the slider's position over the divisor: position 150 with a divisor of 100
    // reads 1.500000.
    const float shown = static_cast<float>(slider->GetValue()) / static_cast<float>(divisor);
    auto* label = new wxStaticText(this, wxID_ANY, labelText(stem, shown), wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    sliderLabels.push_back({kind, row, label});

    // wxWidgets deletes the user data together with the binding, so nothing here frees it.
    auto* userData = new UserDataObject;
    userData->bindingIndex = static_cast<int32_t>(sliderLabels.size()) - 1;
    // Bound on the slider itself, so the binding goes with the slider when the panel is rebuilt.
    slider->Bind(wxEVT_SLIDER, &ControlPanel::OnSlider, this, id, id, userData);
    // A drag is one step, complete when the thumb is let go.
    slider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        // OnSlider begins the drag at a value event; a release with no such event before it finds
        // nothing to end.
        if (editor.dragging()) {
            editor.endDrag();
        }
        event.Skip();
    });
    slider->Bind(wxEVT_MOUSEWHEEL, &ControlPanel::OnSliderWheel, this);

    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(label, 0, 0, 0);
    rowSizer->Add(slider, 1, wxEXPAND, 0);
    panelSizer->Add(rowSizer, 1, wxEXPAND | wxALL, kRowBorder);
    panelSizer->Add(-1, kRowGap, 1);

    ++nextSliderId;
    return slider;
}

// The focused control is remembered by its id because DestroyChildren deletes the object itself.
// Slider ids start again at kFirstSliderId, so the slider in the same place gets the same id: the
// third is 6016 before and after, and takes the focus back. A focus outside the panel's direct
// children is left alone.
void ControlPanel::rebuild(bool rotating)
{
    const wxWindow* focused = wxWindow::FindFocus();
    const int focusedId = focused != nullptr && focused->GetParent() == this ? focused->GetId() : wxID_NONE;
    nextSliderId = kFirstSliderId;
    DestroyChildren();
    // The windows are already destroyed, so only the sizer's items are cleared. The old sizer
    // itself is deleted when build sets a new one.
    panelSizer->Clear(false);
    sliders.clear();
    sliderLabels.clear();
    spoutMoveSlider = nullptr;
    spoutMoveLabel = nullptr;
    build(rotating);
    if (wxWindow* control = FindWindow(focusedId); control != nullptr && focusedId != wxID_NONE) {
        control->SetFocus();
    }
}

void ControlPanel::OnSlider(wxCommandEvent& event)
{
    const auto* userData = static_cast<const UserDataObject*>(event.GetEventUserData());
    const auto index = static_cast<std::size_t>(userData->bindingIndex);
    const SliderBinding& binding = sliderLabels.at(index);
    const auto kind = static_cast<SliderKind>(binding.kind);
    // A key press is a step of its own; a drag goes on until the thumb is let go.
    const bool thumbHeld = wxGetMouseState().LeftIsDown();
    if (thumbHeld) {
        editor.beginDrag();
    }
    // Marks the edit as the panel's own while setValue runs: a showValue called before it returns
    // then leaves the range of a spout slider under the person's hand as it is.
    editingKind = kind;
    editor.setValue(kind, binding.row, SliderUnits::value(sliders.at(index)->GetValue(), kind));
    editingKind = -1;
    // A change that comes without the left button held also closes a drag still open, so that it
    // does not run on into later steps.
    if (!thumbHeld && editor.dragging()) {
        editor.endDrag();
    }
}

// Kind and row together name a slider, as one kind may have several rows. When no slider matches,
// nothing changes.
void ControlPanel::showValue(SliderKind kind, int32_t row)
{
    const TeapotProperties& design = editor.design();
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        const SliderBinding& binding = sliderLabels[i];
        if (binding.kind != kind || binding.row != row) {
            continue;
        }
        // The spout's row that followed the height gets the range the height leaves it.
        if (kind == SpoutMove && editingKind != SpoutMove) {
            // The range is set before the value, as the slider would cut a value above its old
            // maximum down to that maximum.
            sliders[i]->SetRange(sliders[i]->GetMin(), PanelLayout::spoutMoveMaximum(design));
        }
        sliders[i]->SetValue(SliderUnits::position(PanelLayout::value(design, kind, row), kind));
        // The stem is taken from the label's own text up to the first colon, so a stem must not
        // contain one. The number comes from the position the slider took, not straight from the
        // design, so that label and thumb agree.
        binding.label->SetLabel(labelText(binding.label->GetLabel().BeforeFirst(':'),
                                          SliderUnits::value(sliders[i]->GetValue(), kind)));
    }
}

void ControlPanel::OnSliderWheel(wxMouseEvent& event)
{
    // Not skipped: the slider never sees the wheel, so scrolling the panel cannot edit the shape.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        return;
    }
    // Gathers small rotations until they make a whole notch: with a delta of 120, three events of
    // 50 give 0, 0 and 1 notches and leave 30 for the next. The test above keeps a zero delta out
    // of the division.
    wheelRemainder += event.GetWheelRotation();
    const int notches = wheelRemainder / event.GetWheelDelta();
    wheelRemainder %= event.GetWheelDelta();
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // A positive rotation moves the view up, hence the subtraction, and the top is the limit. One
    // notch is 10 units of 5 pixels, so 50 pixels.
    Scroll(x, std::max(0, y - notches * kWheelScrollUnits));
}
