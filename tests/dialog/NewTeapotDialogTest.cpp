/*
 * Drives the New Teapot dialog with synthetic wxWidgets events and compares what it leaves behind:
 * the shared teapot record, the control panel and the canvas's shape mark. The fixture starts the
 * real shell and resets that state. Its newTeapot opens the dialog through the menu event, which
 * blocks for the modal run, so a timer runs the test's action from inside that run. The dialog
 * edits a record of its own and OK carries it over to the shared one, while the panel's rebuild is
 * deferred. A test therefore has to call settle after newTeapot before it looks at the panel or
 * the mark.
 */
#include "app/NewTeapotDialog.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "edit/DesignEditor.h"
#include "model/TeapotProperties.h"
#include "tests/support/RecordFields.h"
#include "tests/support/ShellHarness.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// At 10 ms a poll, 300 polls give a dialog about 3 seconds to close after the test has acted on
// it.
constexpr int kPollMilliseconds = 10;
// Polls after which a dialog that should have closed is closed by the test, which then fails.
constexpr int kPollsUntilStuck = 300;

// The main window of the real shell, with File, New driven as a person drives it, minus the person.
// The frame loop is stopped so that the shape mark stays visible until the test looks at it.
class NewTeapotTest : public ::testing::Test {
protected:
    // The record behind instance() is shared, so edits from an earlier test would carry over
    // without the reset. The order matters: the panel is rebuilt from the reset record, and the
    // mark is cleared last so that nothing done here counts as a result of the test.
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        frame = &shell.frame();
        frame->canvas->loopHeld = true;
        TeapotProperties::instance()->copyFrom(TeapotProperties {});
        frame->rebuildControls();
        frame->canvas->shapeChanged.store(false);
    }

    // Finds the dialog among the application's top-level windows, since the menu handler hands out
    // no pointer to it. The IsModal check passes over a dialog that was built but is not running
    // modally. Gives null when there is none.
    static NewTeapotDialog* openDialog()
    {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<NewTeapotDialog*>(window);
            if (dialog != nullptr && dialog->IsModal()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // File, New; `act` runs on the dialog once its modal run has started and must end it. A dialog
    // left open is cancelled so that the test fails instead of waiting for a person.
    void newTeapot(const std::function<void(NewTeapotDialog&)>& act)
    {
        // The timer's handler holds these by reference, which is sound because the timer is local
        // too and is stopped before they go out of scope.
        bool acted = false;
        int pollsSinceActing = 0;
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            NewTeapotDialog* dialog = openDialog();
            // A tick may come before the dialog has started its modal run; the next one looks
            // again.
            if (dialog == nullptr) {
                return;
            }
            if (!acted) {
                // Set before the call, so that a tick delivered while the action runs cannot start
                // the action a second time.
                acted = true;
                act(*dialog);
            } else if (++pollsSinceActing == kPollsUntilStuck) {
                // The count is compared for equality, so the failure is reported and the dialog
                // cancelled once, even if more ticks arrive while it closes.
                ADD_FAILURE() << "the dialog stayed open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        poll.Start(kPollMilliseconds);
        // The same event that choosing File, New sends, so the frame's own handler builds and
        // shows the dialog.
        wxCommandEvent menu(wxEVT_MENU, wxID_NEW);
        menu.SetEventObject(frame);
        // Does not return until the modal run has ended. The timer must be running by now, as
        // nothing after this line could reach the open dialog.
        frame->ProcessWindowEvent(menu);
        poll.Stop();
        EXPECT_TRUE(acted) << "File, New showed no modal dialog";
    }

    // Runs what the event loop would run next, such as the deferred rebuild of the panel.
    static void settle()
    {
        wxTheApp->ProcessPendingEvents();
    }

    // Collects the part headings in the order of the panel's sizer, so index 1 is the handle's.
    // Texts without the word "Continuity" are left out.
    std::vector<std::string> panelHeadings() const
    {
        std::vector<std::string> headings;
        for (const wxSizerItem* item : frame->controlPanel->panelSizer->GetChildren()) {
            // A spacer or nested sizer has no window; the cast of null then gives null and the
            // item is passed over.
            const auto* text = dynamic_cast<const wxStaticText*>(item->GetWindow());
            if (text != nullptr && text->GetLabel().Contains("Continuity")) {
                headings.push_back(text->GetLabel().ToStdString());
            }
        }
        return headings;
    }

    ShellHarness shell;
    // Borrowed from the shell, and null until SetUp has started it.
    WxCustomFrame* frame = nullptr;
};

// The dialog's radio buttons by part, in creation order: each part's controls follow its box.
std::array<std::vector<wxRadioButton*>, kTeapotPartCount> radiosByPart(const NewTeapotDialog& dialog)
{
    std::array<std::vector<wxRadioButton*>, kTeapotPartCount> radios;
    // Starts before the first part, so that the first "Properties" box makes it 0. The inner
    // boxes, "Construction Mode" and "Continuity Class", do not end in that word and leave the
    // part as it is.
    int part = -1;
    for (wxWindow* child : dialog.panel->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child); box != nullptr && box->GetLabel().EndsWith("Properties")) {
            ++part;
        } else if (auto* radio = dynamic_cast<wxRadioButton*>(child); radio != nullptr && part >= 0) {
            // The index stays in range as long as the dialog has no more "Properties" boxes than
            // there are parts.
            radios[static_cast<size_t>(part)].push_back(radio);
        }
    }
    return radios;
}

// Looks within one part because the identifiers repeat in all four: a plain search of the dialog
// by identifier could not tell the lid's C1 from the body's. A missing button is recorded as a
// failure and gives null, which the caller has to check.
wxRadioButton* radioOf(const NewTeapotDialog& dialog, TeapotPart part, int id)
{
    const auto radios = radiosByPart(dialog);
    for (wxRadioButton* radio : radios[partIndex(part)]) {
        if (radio->GetId() == id) {
            return radio;
        }
    }
    ADD_FAILURE() << "no radio button " << id << " in part " << partIndex(part);
    return nullptr;
}

// What a click on a radio button sends: it becomes the group's selection, then the radio event.
void choose(const NewTeapotDialog& dialog, TeapotPart part, int id)
{
    wxRadioButton* radio = radioOf(dialog, part, id);
    ASSERT_NE(radio, nullptr);
    // SetValue moves the selection but sends no event, so the event has to be sent by hand below
    // for the dialog to hear of the choice.
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

// The event starts at the button and, being a command event, travels up to the dialog if the
// button does not handle it. The null check covers a FindWindow that found nothing.
void click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void checkDebug(const NewTeapotDialog& dialog)
{
    // As with the radio buttons, setting the value sends nothing; state and event together match a
    // real click.
    dialog.debugCheckBox->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, dialog.debugCheckBox->GetId());
    event.SetEventObject(dialog.debugCheckBox);
    event.SetInt(1);
    dialog.debugCheckBox->ProcessWindowEvent(event);
}

// A record far from the defaults in every field, as after a long edit.
void editEverything(TeapotProperties& record)
{
    for (size_t p = 0; p < kTeapotPartCount; ++p) {
        record.continuityClass[p].store(2);
        // Center, stored as 1, is offered for the body alone, so the other parts get BottomUp,
        // stored as 2.
        record.constructionMode[p].store(p == 0 ? 1 : 2);
    }
    for (auto& width : record.bodyDeltas) {
        width.store(3.25f);
    }
    for (auto* widths : {&record.handleDeltas, &record.spoutDeltas, &record.lidDeltas}) {
        for (auto& width : *widths) {
            width.store(0.5f);
        }
    }
    record.handleExtraScale.store(0.3f);
    record.handleTopOffset.store(0.7f);
    record.handleBaseOffset.store(-0.1f);
    record.spoutExtraScale.store(-0.2f);
    record.spoutOffset.store(0.4f);
    record.heightScale.store(1.3f);
    record.handleMoveTop.store(11);
    record.handleMoveBase.store(3);
    record.spoutMove.store(7);
    record.showOriginal.store(true);
    record.verifyContinuity.store(true);
    record.verifyClass.store(0);
    record.showControlPoints.store(false);
}

// The expected lines in the order describeDialog writes them: the dialog, its panel, the panel's
// children as created, then the sizer's items. Part boxes are 185 apart, 180 high with a gap of 5.
// Radio buttons divide their box's height of 150: three of them step by 150 / 4 = 37, giving 25 +
// 37 = 62, 99 and 136, and two step by 150 / 3 = 50, giving 210 + 50 = 260 and 310.
const std::vector<std::string> kDialogLayout = {
    "dialog 'New Teapot' 548x512 style 0x20001800 name dialog",
    "panel style 0xc0000000 scroll 5x5",
    "box 'Body Properties' (2,5) 500x180",
    "box 'Construction Mode' (10,25) 240x150",
    "radio 6010 'TopDown' (25,62) group on",
    "radio 6011 'BottomUp' (25,99)",
    "radio 6012 'Center' (25,136)",
    "box 'Continuity Class' (255,25) 240x150",
    "radio 6007 'C0' (270,62) group on",
    "radio 6008 'C1' (270,99)",
    "radio 6009 'C2' (270,136)",
    "box 'Handle Properties' (2,190) 500x180",
    "box 'Construction Mode' (10,210) 240x150",
    "radio 6010 'TopDown' (25,260) group on",
    "radio 6011 'BottomUp' (25,310)",
    "box 'Continuity Class' (255,210) 240x150",
    "radio 6007 'C0' (270,247) group on",
    "radio 6008 'C1' (270,284)",
    "radio 6009 'C2' (270,321)",
    "box 'Spout Properties' (2,375) 500x180",
    "box 'Construction Mode' (10,395) 240x150",
    "radio 6010 'TopDown' (25,445) group on",
    "radio 6011 'BottomUp' (25,495)",
    "box 'Continuity Class' (255,395) 240x150",
    "radio 6007 'C0' (270,432) group on",
    "radio 6008 'C1' (270,469)",
    "radio 6009 'C2' (270,506)",
    "box 'Lid Properties' (2,560) 500x180",
    "box 'Construction Mode' (10,580) 240x150",
    "radio 6010 'TopDown' (25,630) group on",
    "radio 6011 'BottomUp' (25,680)",
    "box 'Continuity Class' (255,580) 240x150",
    "radio 6007 'C0' (270,617) group on",
    "radio 6008 'C1' (270,654)",
    "radio 6009 'C2' (270,691)",
    "sizer panel 1 0x2010 4",
    "sizer spacer 25 0 0 0",
    "sizer row 0 0x900 0: check 'Debug' off 1 0 0",
    "sizer spacer 25 0 0 0",
    "sizer row 0 0x900 0: button 5100 '&OK' 1 0 0, button 5101 '&Cancel' 1 0x10 5",
    "sizer spacer 10 0 0 0",
};

// Turns the dialog into lines of text, so that a difference in a label, place, style or order
// shows up as one readable line. Panel children that are neither boxes nor radio buttons are not
// described; the test's count of names catches those.
std::vector<std::string> describeDialog(const NewTeapotDialog& dialog)
{
    const auto text = [](const wxString& s) { return "'" + s.ToStdString() + "'"; };
    const auto at = [](const wxWindow* w) {
        return wxString::Format("(%d,%d)", w->GetPosition().x, w->GetPosition().y).ToStdString();
    };
    const auto layout = [](const wxSizerItem* item) {
        // Proportion, flags and border. With %#x a zero prints as plain 0, so a bare spacer of 25
        // reads "sizer spacer 25 0 0 0".
        return wxString::Format("%d %#x %d", item->GetProportion(), item->GetFlag(), item->GetBorder()).ToStdString();
    };
    std::vector<std::string> lines;
    // The toolkit adds keyboard navigation between the controls to every dialog.
    lines.push_back(wxString::Format("dialog %s %dx%d style %#lx name %s", text(dialog.GetTitle()), dialog.GetSize().x,
                                     dialog.GetSize().y, dialog.GetWindowStyleFlag() & ~wxTAB_TRAVERSAL,
                                     dialog.GetName())
                        .ToStdString());
    int xStep = 0;
    int yStep = 0;
    dialog.panel->GetScrollPixelsPerUnit(&xStep, &yStep);
    // Masked to the two scroll bar bits, so that other style bits of the panel do not enter the
    // comparison.
    lines.push_back(
        wxString::Format("panel style %#x scroll %dx%d", static_cast<unsigned>(dialog.panel->GetWindowStyleFlag() & (wxVSCROLL | wxHSCROLL)),
                         xStep, yStep)
            .ToStdString());
    for (const wxWindow* child : dialog.panel->GetChildren()) {
        if (const auto* box = dynamic_cast<const wxStaticBox*>(child)) {
            lines.push_back("box " + text(box->GetLabel()) + " " + at(box) + " " +
                            wxString::Format("%dx%d", box->GetSize().x, box->GetSize().y).ToStdString());
        } else if (const auto* radio = dynamic_cast<const wxRadioButton*>(child)) {
            std::string line = "radio " + std::to_string(radio->GetId()) + " " + text(radio->GetLabel()) + " " + at(radio);
            if (radio->HasFlag(wxRB_GROUP)) {
                line += " group";
            }
            if (radio->GetValue()) {
                line += " on";
            }
            lines.push_back(line);
        }
    }
    for (const wxSizerItem* item : dialog.GetSizer()->GetChildren()) {
        if (item->IsSpacer()) {
            lines.push_back("sizer spacer " + std::to_string(item->GetMinSize().y) + " " + layout(item));
        } else if (item->IsWindow()) {
            // A window other than the panel is written as "?", which matches no expected line.
            lines.push_back(std::string("sizer ") + (item->GetWindow() == dialog.panel ? "panel " : "? ") + layout(item));
        } else {
            std::string line = "sizer row " + layout(item) + ":";
            const char* separator = " ";
            for (const wxSizerItem* inner : item->GetSizer()->GetChildren()) {
                const wxWindow* window = inner->GetWindow();
                if (const auto* check = dynamic_cast<const wxCheckBox*>(window)) {
                    line += separator + std::string("check ") + text(check->GetLabel()) +
                        (check->GetValue() ? " on " : " off ");
                } else {
                    // Whatever is not a check box is described as a button, so the rows are
                    // expected to hold windows of these two kinds.
                    line += separator + std::string("button ") + std::to_string(window->GetId()) + " " +
                        text(window->GetLabel()) + " ";
                }
                line += layout(inner);
                separator = ", ";
            }
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(NewTeapotTest, DialogShowsEveryPartsBoxesAndRadioGroupsAtTheirPlacesWithDebugOkAndCancel)
{
    // Copied out as strings during the modal run, because the dialog no longer exists when they
    // are checked.
    std::vector<std::string> names;
    newTeapot([&](NewTeapotDialog& dialog) {
        const std::vector<std::string> actual = describeDialog(dialog);
        // Runs to the longer of the two lists, so that a missing or an extra line is reported
        // against "(nothing)".
        for (size_t i = 0; i < std::max(actual.size(), kDialogLayout.size()); ++i) {
            EXPECT_EQ(i < actual.size() ? actual[i] : "(nothing)",
                      i < kDialogLayout.size() ? kDialogLayout[i] : "(nothing)")
                << "line " << i;
        }
        names = {dialog.GetName().ToStdString(), dialog.panel->GetName().ToStdString(),
                 dialog.debugCheckBox->GetName().ToStdString()};
        for (const wxWindow* child : dialog.panel->GetChildren()) {
            names.push_back(child->GetName().ToStdString());
        }
        names.push_back(dialog.FindWindow(wxID_OK)->GetName().ToStdString());
        names.push_back(dialog.FindWindow(wxID_CANCEL)->GetName().ToStdString());
        click(dialog.FindWindow(wxID_CANCEL));
    });
    // Dialog, panel and check box make 3; four parts with three boxes each make 12; the body's 6
    // radio buttons and 5 in each of three other parts make 21; OK and Cancel make 2. It is an
    // assertion because the indexing below relies on the size.
    ASSERT_EQ(names.size(), 3u + 12u + 21u + 2u);
    EXPECT_EQ(names[0], "dialog");
    EXPECT_EQ(names[1], "panel");
    EXPECT_EQ(names[2], "check");
    for (size_t i = 3; i < names.size() - 2; ++i) {
        EXPECT_TRUE(names[i] == "groupBox" || names[i] == "radioButton") << names[i];
    }
    EXPECT_EQ(names[names.size() - 2], "button");
    EXPECT_EQ(names.back(), "button");
    // The dialog lives only for its modal run.
    EXPECT_EQ(openDialog(), nullptr);
    // openDialog sees modal dialogs alone, so this loop also looks for one that was closed but
    // left in existence.
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<NewTeapotDialog*>(window), nullptr);
    }
}

// The same identifiers serve all four parts: a choice must reach its own part and no other.
TEST_F(NewTeapotTest, EveryRadioButtonStoresItsChoiceIntoItsOwnPartOfThePrivateRecordOnly)
{
    struct Stored {
        int id;
        bool continuity; // else the construction mode
        int32_t value;
    };
    // A stored mode is not the button's place in its group: BottomUp comes second but stores 2,
    // and Center comes third but stores 1.
    const Stored stores[] = {
        {NewTeapotDialog::kC0Id, true, 0},       {NewTeapotDialog::kC1Id, true, 1},
        {NewTeapotDialog::kC2Id, true, 2},       {NewTeapotDialog::kTopDownId, false, 0},
        {NewTeapotDialog::kBottomUpId, false, 2}, {NewTeapotDialog::kCenterId, false, 1},
    };
    // Built but never run modally; the events are sent straight to its controls, so no timer is
    // needed.
    NewTeapotDialog dialog;
    const auto radios = radiosByPart(dialog);
    int clicked = 0;
    for (size_t p = 0; p < kTeapotPartCount; ++p) {
        for (const wxRadioButton* radio : radios[p]) {
            SCOPED_TRACE(std::to_string(p) + " " + radio->GetLabel().ToStdString());
            const Stored* store = std::find_if(std::begin(stores), std::end(stores),
                                               [&](const Stored& s) { return s.id == radio->GetId(); });
            // Must hold before the lambda below uses the entry; a button with an identifier
            // missing from the table ends the test here.
            ASSERT_NE(store, std::end(stores));
            const auto field = [&](TeapotProperties& record) -> std::atomic<int32_t>& {
                return store->continuity ? record.continuityClass[p] : record.constructionMode[p];
            };
            // Off the value first, so that storing a default value shows as well.
            field(dialog.record).store((store->value + 1) % 3);
            // Copied after the field was moved off its value, then changed in that one field, so a
            // write to another part shows as a difference. For the handle's C1 the field goes to
            // (1 + 1) % 3 = 2 first, and the click must bring it to 1.
            TeapotProperties expected;
            expected.copyFrom(dialog.record);
            field(expected).store(store->value);
            choose(dialog, static_cast<TeapotPart>(p), radio->GetId());
            EXPECT_EQ(differingFields(dialog.record, expected), std::vector<std::string> {});
            ++clicked;
        }
    }
    // Guards against a loop that found too few buttons and so checked too little: 6 for the body
    // and 5 for each of three parts, 21 in all.
    EXPECT_EQ(clicked, 3 + 3 + 3 * (2 + 3));
    // The shared record must still hold the defaults from SetUp, since no OK was given.
    EXPECT_EQ(differingFields(*TeapotProperties::instance(), TeapotProperties {}), std::vector<std::string> {});
    EXPECT_FALSE(frame->canvas->shapeChanged.load());
}

TEST_F(NewTeapotTest, OkUntouchedGivesTheDefaultRecordWhateverTheTeapotWas)
{
    // Taken before the dialog opens and read after it, so OK has to write into this same record;
    // putting another one in its place would leave the edited values here.
    const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
    editEverything(*shared);
    frame->rebuildControls();
    frame->canvas->shapeChanged.store(false);

    newTeapot([&](NewTeapotDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
    settle();

    EXPECT_EQ(differingFields(*shared, TeapotProperties {}), std::vector<std::string> {});
    EXPECT_EQ(panelHeadings(), (std::vector<std::string> {
                                   "Body: Continuity C0 - Method: TopDown",
                                   "Handle: Continuity C0 - Method: TopDown",
                                   "Spout: Continuity C0 - Method: TopDown",
                                   "Lid: Continuity C0 - Method: TopDown",
                               }));
    // The number of sliders that the default record calls for.
    EXPECT_EQ(frame->controlPanel->sliders.size(), 36u);
    EXPECT_TRUE(frame->canvas->shapeChanged.load());
}

TEST_F(NewTeapotTest, OkAppliesTheChosenClassesModesAndDebugReportAndRebuildsThePanelForThem)
{
    struct Choice {
        TeapotPart part;
        int id;
    };
    struct Case {
        const char* name;
        std::vector<Choice> choices;
        bool debug;
        std::array<int32_t, kTeapotPartCount> classes;
        std::array<int32_t, kTeapotPartCount> modes;
        bool verifyContinuity;
        int32_t verifyClass;
        std::vector<std::string> headings;
    };
    using D = NewTeapotDialog;
    // The checked class comes from walking body, handle, spout, lid and keeping the last one above
    // 0: classes 2, 0, 1, 0 give 1, and all zeros give 0. With Debug off, verifyClass keeps its
    // default of 2.
    const Case cases[] = {
        {"the report checks the last class above C0 in part order",
         {{TeapotPart::Body, D::kC2Id}, {TeapotPart::Lid, D::kC1Id}},
         true,
         {2, 0, 0, 1},
         {0, 0, 0, 0},
         true,
         1,
         {"Body: Continuity C2 - Method: TopDown", "Handle: Continuity C0 - Method: TopDown",
          "Spout: Continuity C0 - Method: TopDown", "Lid: Continuity C1 - Method: TopDown"}},
        {"a later C0 does not hide an earlier class",
         {{TeapotPart::Body, D::kC2Id}, {TeapotPart::Spout, D::kC1Id}},
         true,
         {2, 0, 1, 0},
         {0, 0, 0, 0},
         true,
         1,
         {"Body: Continuity C2 - Method: TopDown", "Handle: Continuity C0 - Method: TopDown",
          "Spout: Continuity C1 - Method: TopDown", "Lid: Continuity C0 - Method: TopDown"}},
        {"Debug with every part at C0 checks C0", {}, true, {0, 0, 0, 0}, {0, 0, 0, 0}, true, 0, {}},
        {"without Debug the report stays off at its default class",
         {{TeapotPart::Body, D::kC2Id}, {TeapotPart::Lid, D::kC1Id}},
         false,
         {2, 0, 0, 1},
         {0, 0, 0, 0},
         false,
         2,
         {}},
        {"modes per part, a choice taken back, and the last click wins",
         {{TeapotPart::Body, D::kCenterId},
          {TeapotPart::Handle, D::kBottomUpId},
          {TeapotPart::Spout, D::kBottomUpId},
          {TeapotPart::Spout, D::kTopDownId},
          {TeapotPart::Lid, D::kBottomUpId},
          {TeapotPart::Lid, D::kC2Id},
          {TeapotPart::Lid, D::kC0Id},
          {TeapotPart::Lid, D::kC1Id}},
         false,
         {0, 0, 0, 1},
         {1, 2, 0, 2},
         false,
         2,
         {"Body: Continuity C0 - Method: Center", "Handle: Continuity C0 - Method: BottomUp",
          "Spout: Continuity C0 - Method: TopDown", "Lid: Continuity C1 - Method: BottomUp"}},
    };
    const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the defaults, so that a choice left by the case before cannot make
        // this one pass.
        shared->copyFrom(TeapotProperties {});
        frame->rebuildControls();
        newTeapot([&](NewTeapotDialog& dialog) {
            for (const Choice& choice : c.choices) {
                choose(dialog, choice.part, choice.id);
            }
            if (c.debug) {
                checkDebug(dialog);
            }
            click(dialog.FindWindow(wxID_OK));
        });
        settle();

        // Begins as a default record, so fields the case does not name must have their default
        // values after OK.
        TeapotProperties expected;
        for (size_t p = 0; p < kTeapotPartCount; ++p) {
            expected.continuityClass[p].store(c.classes[p]);
            expected.constructionMode[p].store(c.modes[p]);
        }
        expected.verifyContinuity.store(c.verifyContinuity);
        expected.verifyClass.store(c.verifyClass);
        EXPECT_EQ(differingFields(*shared, expected), std::vector<std::string> {});
        // An empty list means that the case leaves the headings unchecked, not that none are
        // expected.
        if (!c.headings.empty()) {
            EXPECT_EQ(panelHeadings(), c.headings);
        }
    }
}

// Building a C2 handle section stores its fixed width: the next frame must see it, so the shape is
// marked only once the panel is rebuilt, and the new record starts the spout's "Move" coupling afresh.
TEST_F(NewTeapotTest, OkMarksTheShapeOnlyAfterThePanelIsRebuiltAndForgetsTheOldSpoutMove)
{
    const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
    const auto moveSlider = [&](const wxString& stem, int position) {
        // Labels and sliders are parallel lists, so the index of a label is that of its slider.
        // The text before the colon must equal the stem exactly.
        for (size_t i = 0; i < frame->controlPanel->sliderLabels.size(); ++i) {
            if (frame->controlPanel->sliderLabels[i].label->GetLabel().BeforeFirst(':') == stem) {
                ShellHarness::moveSlider(frame->controlPanel->sliders[i], position);
                return;
            }
        }
        ADD_FAILURE() << "no slider " << stem;
    };
    // Below height 1 the spout's move 4 is remembered for when the height comes back.
    moveSlider("Move", 4);
    moveSlider("Height", 9);
    // Makes sure that the coupling is really active; otherwise the check of the spout's move at
    // the end would prove nothing.
    ASSERT_FALSE(frame->editor->spoutMoveFullRange());
    // Kept for its address alone, to tell afterwards whether the panel was built anew. It must not
    // be used once the rebuild has run.
    const wxSlider* oldFirstSlider = frame->controlPanel->sliders.front();
    frame->canvas->shapeChanged.store(false);

    newTeapot([&](NewTeapotDialog& dialog) {
        choose(dialog, TeapotPart::Handle, NewTeapotDialog::kC2Id);
        click(dialog.FindWindow(wxID_OK));
        EXPECT_EQ(shared->continuityClass[1].load(), 2);
        // At this point OK has stored the chosen class, but the row still has its default 0.3. The
        // rebuild that settle runs later stores the fixed 0.38, and a frame drawn in between would
        // show the wrong width.
        EXPECT_EQ(shared->handleDeltas[3].load(), 0.3f);
        EXPECT_FALSE(frame->canvas->shapeChanged.load()) << "marked before the panel was rebuilt";
    });
    settle();

    EXPECT_NE(frame->controlPanel->sliders.front(), oldFirstSlider);
    EXPECT_EQ(shared->handleDeltas[3].load(), 0.38f);
    EXPECT_TRUE(frame->canvas->shapeChanged.load());
    EXPECT_EQ(panelHeadings()[1], "Handle: Continuity C2 - Method: TopDown");

    // The remembered move belonged to the old record: the height's return keeps the new record's 12.
    moveSlider("Height", 11);
    // Had the old record's 4 survived, raising the height would have brought it back here in place
    // of 12.
    EXPECT_EQ(shared->spoutMove.load(), 12);
    EXPECT_EQ(frame->controlPanel->spoutMoveSlider->GetMax(), 12);
    EXPECT_EQ(frame->controlPanel->spoutMoveSlider->GetValue(), 12);
}

// OK is the default button, and Enter away from the buttons confirms as OK does.
TEST_F(NewTeapotTest, EnterConfirmsTheChoicesAsOkDoes)
{
    bool okIsDefault = false;
    newTeapot([&](NewTeapotDialog& dialog) {
        // Read while the dialog is open and checked afterwards, when it is gone.
        okIsDefault = dialog.GetDefaultItem() == dialog.FindWindow(wxID_OK);
        choose(dialog, TeapotPart::Body, NewTeapotDialog::kC2Id);
        checkDebug(dialog);
        // Puts the focus on a control that is not a button, so that Enter cannot count as pressing
        // the focused button.
        dialog.debugCheckBox->SetFocus();
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_RETURN;
        key.SetEventObject(dialog.debugCheckBox);
        dialog.debugCheckBox->ProcessWindowEvent(key);
    });
    settle();
    EXPECT_TRUE(okIsDefault);
    const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
    EXPECT_EQ(shared->continuityClass[partIndex(TeapotPart::Body)].load(), 2);
    EXPECT_TRUE(shared->verifyContinuity.load());
    // The body's 2 is the one class above C0, so it is the class to check.
    EXPECT_EQ(shared->verifyClass.load(), 2);
    EXPECT_TRUE(frame->canvas->shapeChanged.load());
}

TEST_F(NewTeapotTest, CancelEscapeAndTheCloseBoxChangeNothingAndRebuildNothing)
{
    // Plain function pointers suffice, as the ways to dismiss capture nothing and get the dialog
    // as their argument.
    struct Dismissal {
        const char* name;
        void (*dismiss)(NewTeapotDialog&);
    };
    const Dismissal dismissals[] = {
        {"Cancel", [](NewTeapotDialog& dialog) { click(dialog.FindWindow(wxID_CANCEL)); }},
        {"Escape",
         [](NewTeapotDialog& dialog) {
             wxKeyEvent key(wxEVT_CHAR_HOOK);
             key.m_keyCode = WXK_ESCAPE;
             key.SetEventObject(dialog.debugCheckBox);
             dialog.debugCheckBox->ProcessWindowEvent(key);
         }},
        {"close box", [](NewTeapotDialog& dialog) { dialog.Close(); }},
    };
    const std::shared_ptr<TeapotProperties> shared = TeapotProperties::instance();
    // Values far from the defaults make a reset to the default record visible, not just a leaked
    // choice.
    editEverything(*shared);
    shared->showOriginal.store(false);
    frame->rebuildControls();
    TeapotProperties before;
    before.copyFrom(*shared);
    for (const Dismissal& d : dismissals) {
        SCOPED_TRACE(d.name);
        const wxSlider* firstSlider = frame->controlPanel->sliders.front();
        frame->canvas->shapeChanged.store(false);
        newTeapot([&](NewTeapotDialog& dialog) {
            // The edited record has the body at class 2 and the lid at mode 2, so these choices, 1
            // and 0, would show if either reached the shared record.
            choose(dialog, TeapotPart::Body, NewTeapotDialog::kC1Id);
            choose(dialog, TeapotPart::Lid, NewTeapotDialog::kTopDownId);
            checkDebug(dialog);
            d.dismiss(dialog);
        });
        // Runs pending events even though none should matter, so that a rebuild queued by mistake
        // happens before the slider's address is compared.
        settle();
        EXPECT_EQ(differingFields(*shared, before), std::vector<std::string> {});
        EXPECT_EQ(frame->controlPanel->sliders.front(), firstSlider);
        EXPECT_FALSE(frame->canvas->shapeChanged.load());
    }
}

} // namespace
