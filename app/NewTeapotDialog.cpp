/*
 * Lets the person put together a new teapot record and hands it to the main frame on OK. The
 * constructor lays out the radio buttons of each part in a scrolled panel, with the Debug box and
 * the buttons below it. A radio button writes its choice into the dialog's own record at once, so
 * OK only has to add the Debug settings and pass the record on. The handlers find the record, the
 * part and the Debug box through the user data bound with each control.
 */
#include "app/NewTeapotDialog.h"

#include "app/UserDataObject.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomFrame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <string>

namespace {

constexpr int kPanelHeight = 745;
constexpr int kPanelBorder = 4;
constexpr int kRowGap = 25;
constexpr int kBottomGap = 10;
constexpr int kButtonGap = 5;
constexpr int kScrollStep = 5;

// Each part's boxes stack down the scrolled panel.
constexpr int kPartTops[] = {5, 190, 375, 560};
constexpr int kPartBoxX = 2;
constexpr int kPartBoxWidth = 500;
// The 180 here plus a gap of 5 gives the step of 185 between the entries of kPartTops. The last
// box ends at 560 + 180 = 740, inside kPanelHeight, so a change to one of these numbers needs the
// others checked.
constexpr int kPartBoxHeight = 180;
constexpr int kGroupBoxDrop = 20;
constexpr int kModeBoxX = 10;
constexpr int kClassBoxX = 255;
constexpr int kGroupBoxWidth = 240;
// Starting 20 below the part's top, a group box ends at 170, inside the 180 of the part's box.
constexpr int kGroupBoxHeight = 150;

// One radio button: its offsets are from the top of its part's box.
struct RadioSpec {
    int id;
    const char* label;
    int x;
    int dropFromTop;
};
constexpr int kModeX = 25;
constexpr int kClassX = 270;
// The body has a third mode, so its buttons sit closer together, as the class buttons do.
constexpr RadioSpec kBodyModes[] = {
    {NewTeapotDialog::kTopDownId, modeName(ConstructionMode::TopDown), kModeX, 57},
    {NewTeapotDialog::kBottomUpId, modeName(ConstructionMode::BottomUp), kModeX, 94},
    {NewTeapotDialog::kCenterId, modeName(ConstructionMode::Center), kModeX, 131},
};
constexpr RadioSpec kOtherModes[] = {
    {NewTeapotDialog::kTopDownId, modeName(ConstructionMode::TopDown), kModeX, 70},
    {NewTeapotDialog::kBottomUpId, modeName(ConstructionMode::BottomUp), kModeX, 120},
};
constexpr RadioSpec kClasses[] = {
    {NewTeapotDialog::kC0Id, "C0", kClassX, 57},
    {NewTeapotDialog::kC1Id, "C1", kClassX, 94},
    {NewTeapotDialog::kC2Id, "C2", kClassX, 131},
};

// The parent window owns the box and deletes it, so no pointer is kept.
void addGroupBox(wxWindow* parent, const char* label, wxPoint position, wxSize size)
{
    new wxStaticBox(parent, wxID_ANY, label, position, size, 0, "groupBox");
}

} // namespace

NewTeapotDialog::NewTeapotDialog()
    : wxDialog(nullptr, wxID_ANY, "New Teapot", wxDefaultPosition, wxSize(kWidth, kHeight), wxDEFAULT_DIALOG_STYLE,
               "dialog")
{
    panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(wxDefaultCoord, kPanelHeight),
                                 wxVSCROLL | wxHSCROLL, "panel");
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    for (TeapotPart part : kTeapotParts) {
        addPartBoxes(part, kPartTops[partIndex(part)]);
    }
    // The boxes stand at fixed positions without a sizer, so the scrollable area is worked out
    // from the children and has to wait until all of them are added.
    panel->FitInside();
    panel->SetScrollRate(kScrollStep, kScrollStep);
    dialogSizer->Add(panel, 1, wxEXPAND | wxLEFT, kPanelBorder);
    dialogSizer->Add(wxDefaultCoord, kRowGap);

    // Must come before the button row, which copies the debugCheckBox pointer into the OK button's
    // user data.
    addDebugRow(dialogSizer);
    addButtonRow(dialogSizer);

    SetSizer(dialogSizer);
    Bind(wxEVT_CHAR_HOOK, &NewTeapotDialog::OnCharHook, this);
    Centre(wxBOTH);
}

void NewTeapotDialog::addPartBoxes(TeapotPart part, int top)
{
    const std::string title = std::string(partName(part)) + " Properties";
    addGroupBox(panel, title.c_str(), wxPoint(kPartBoxX, top), wxSize(kPartBoxWidth, kPartBoxHeight));
    // Each button with wxRB_GROUP opens a group, so every part gets one mode and one class group,
    // each starting at its first button: TopDown and C0, as in a default record.
    const auto addRadios = [&](const auto& specs) {
        // The loop variable has to stay a reference: the address comparison below finds the first
        // button of the group, and a copy would never match.
        for (const RadioSpec& spec : specs) {
            const long style = &spec == &specs[0] ? wxRB_GROUP : 0;
            auto* button = new wxRadioButton(panel, spec.id, spec.label, wxPoint(spec.x, top + spec.dropFromTop),
                                             wxDefaultSize, style, wxDefaultValidator, "radioButton");
            // Bind takes ownership of the user data, so each button needs an object of its own and
            // nothing here deletes it. It points at the dialog's record member rather than holding
            // a copy.
            auto* userData = new UserDataObject;
            userData->controlId = spec.id;
            userData->part = static_cast<int32_t>(part);
            userData->record = &record;
            // Every part uses the same identifiers: bound on the button itself, each binding hears its own button.
            button->Bind(wxEVT_RADIOBUTTON, &NewTeapotDialog::OnDialogRadio, this, spec.id, spec.id, userData);
        }
    };
    addGroupBox(panel, "Construction Mode", wxPoint(kModeBoxX, top + kGroupBoxDrop), wxSize(kGroupBoxWidth, kGroupBoxHeight));
    if (part == TeapotPart::Body) {
        addRadios(kBodyModes);
    } else {
        addRadios(kOtherModes);
    }
    addGroupBox(panel, "Continuity Class", wxPoint(kClassBoxX, top + kGroupBoxDrop), wxSize(kGroupBoxWidth, kGroupBoxHeight));
    addRadios(kClasses);
}

void NewTeapotDialog::addDebugRow(wxBoxSizer* dialogSizer)
{
    debugCheckBox =
        new wxCheckBox(this, wxID_ANY, "Debug", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(debugCheckBox, 1);
    dialogSizer->Add(row, 0, wxALIGN_CENTER, 0);
    dialogSizer->Add(wxDefaultCoord, kRowGap);
}

void NewTeapotDialog::addButtonRow(wxBoxSizer* dialogSizer)
{
    // An empty label lets the toolkit show the stock label of the identifier.
    auto* ok = new wxButton(this, wxID_OK, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    okButton = ok;
    ok->SetDefault();
    auto* userData = new UserDataObject;
    userData->record = &record;
    userData->debugCheckBox = debugCheckBox;
    ok->Bind(wxEVT_BUTTON, &NewTeapotDialog::OnDialogOk, this, wxID_OK, wxID_OK, userData);
    // Cancel, like Escape and the close box, is the toolkit's own: the modal run ends and nothing changes.
    auto* cancel =
        new wxButton(this, wxID_CANCEL, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(ok, 1, 0, 0);
    row->Add(cancel, 1, wxLEFT, kButtonGap);
    dialogSizer->Add(row, 0, wxALIGN_CENTER, 0);
    dialogSizer->Add(wxDefaultCoord, kBottomGap);
}

// The hook sees a key before the focused control does. Skip passes on whatever is not handled
// here, Escape included.
void NewTeapotDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // A focused button answers Enter itself; anywhere else (radio buttons, Debug) Enter means OK.
    if (!enter || event.HasAnyModifiers() || dynamic_cast<wxButton*>(FindFocus()) != nullptr) {
        event.Skip();
        return;
    }
    // Sent through the button itself so that the handler bound there runs. The identifier has to
    // be wxID_OK to match that binding, which also supplies the user data OnDialogOk reads.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(okButton);
    okButton->ProcessWindowEvent(click);
}

void NewTeapotDialog::OnDialogRadio(wxCommandEvent& event)
{
    const auto* userData = static_cast<const UserDataObject*>(event.GetEventUserData());
    const auto part = static_cast<size_t>(userData->part);
    switch (userData->controlId) {
    case kC0Id:
    case kC1Id:
    case kC2Id:
        // The class identifiers are consecutive, so the difference is the class: kC2Id - kC0Id =
        // 6009 - 6007 = 2. Renumbering them must keep this order.
        userData->record->continuityClass[part].store(userData->controlId - kC0Id);
        break;
    case kTopDownId:
        userData->record->constructionMode[part].store(static_cast<int32_t>(ConstructionMode::TopDown));
        break;
    case kBottomUpId:
        userData->record->constructionMode[part].store(static_cast<int32_t>(ConstructionMode::BottomUp));
        break;
    // Of the identifiers bound to this handler only kCenterId is left, and only the body has that
    // button.
    default:
        userData->record->constructionMode[part].store(static_cast<int32_t>(ConstructionMode::Center));
        break;
    }
}

// The event is not skipped, so the dialog's standard OK handling does not run and EndDialog has to
// be called here.
void NewTeapotDialog::OnDialogOk(wxCommandEvent& event)
{
    const auto* userData = static_cast<const UserDataObject*>(event.GetEventUserData());
    TeapotProperties& chosen = *userData->record;
    // The verification fields are set before the record is handed over; without Debug they keep
    // their defaults.
    if (userData->debugCheckBox->IsChecked()) {
        chosen.verifyContinuity.store(true);
        chosen.verifyClass.store(reportedClass(chosen));
    }
    wxGetApp().frame->replaceRecord(chosen);
    EndDialog(wxID_OK);
}

int32_t NewTeapotDialog::reportedClass(const TeapotProperties& record)
{
    int32_t reported = static_cast<int32_t>(ContinuityClass::C0);
    // Later parts overwrite earlier ones, so the result is not the highest class: C0, C2, C1, C0
    // in part order gives C1.
    for (const std::atomic<int32_t>& continuity : record.continuityClass) {
        if (continuity.load() > static_cast<int32_t>(ContinuityClass::C0)) {
            reported = continuity.load();
        }
    }
    return reported;
}
