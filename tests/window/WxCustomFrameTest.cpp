/*
 * Exercises the main window in-process: its panel, menus, layout, focus, undo steps, design files
 * and recovery copies. Tests send the events a user's action would send, then compare three things
 * that must agree: the controls, the shared TeapotProperties record and the canvas's shapeChanged
 * mark. Some actions only queue a rebuild of the panel, so settle() has to run before the new
 * controls are looked at. A rebuild replaces the sliders, which is why they are looked up again by
 * label or id instead of being kept. The second fixture adds a temporary folder and a fresh
 * document for undo and file tests.
 */
#include "app/DesignCommands.h"
#include "app/NewTeapotDialog.h"
#include "app/OverlayMenu.h"
#include "app/RecoveryCommands.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/DesignDocument.h"
#include "model/DesignFile.h"
#include "model/TeapotProperties.h"
#include "tests/support/DialogCloser.h"
#include "tests/support/RecordFields.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Bound on waits for the focus to move; a working program moves it far sooner.
constexpr int kFocusPatienceMilliseconds = 5000;

// The real main window, started in-process as the program starts it, over the default record.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        frame = &shell.frame();
    }

    // Runs what the event loop would run next, such as the deferred rebuild of the panel.
    static void settle()
    {
        wxTheApp->ProcessPendingEvents();
    }

    // Searches below the control panel only and returns null when no control there has the id.
    wxWindow* control(int id) const
    {
        return frame->controlPanel->FindWindow(id);
    }

    // Finds a slider by the text before the colon in its label, since ids shift with the rows
    // shown. Labels and sliders are parallel vectors, so the index of the matching label is also
    // that of the slider.
    wxSlider* sliderLabelled(const wxString& stem, int occurrence = 0) const
    {
        for (size_t i = 0; i < frame->controlPanel->sliderLabels.size(); ++i) {
            // The counter drops only on a matching stem, because the right side of && is skipped
            // otherwise. For "Scale" with occurrence 1, the handle row is tested with 1 and passed
            // over, and the spout row is tested with 0 and returned.
            if (frame->controlPanel->sliderLabels[i].label->GetLabel().BeforeFirst(':') == stem && occurrence-- == 0) {
                return frame->controlPanel->sliders[i];
            }
        }
        // This records a failure without ending the test, so a caller that would use the pointer
        // has to check it for null first.
        ADD_FAILURE() << "no slider labelled " << stem;
        return nullptr;
    }

    // The reverse lookup, from slider to label text. It gives an empty string for a slider that is
    // no longer in the panel, for instance after a rebuild.
    wxString labelOf(const wxSlider* slider) const
    {
        for (size_t i = 0; i < frame->controlPanel->sliders.size(); ++i) {
            if (frame->controlPanel->sliders[i] == slider) {
                return frame->controlPanel->sliderLabels[i].label->GetLabel();
            }
        }
        return {};
    }

    static void moveSlider(wxSlider* slider, int position) { ShellHarness::moveSlider(slider, position); }

    void click(int id)
    {
        wxWindow* window = control(id);
        ASSERT_NE(window, nullptr) << id;
        // Sending an event does not press the button, so the toggle's value is flipped here first.
        // The event then carries the new value, as it would after a real click.
        if (auto* toggle = dynamic_cast<wxToggleButton*>(window)) {
            toggle->SetValue(!toggle->GetValue());
            wxCommandEvent event(wxEVT_TOGGLEBUTTON, id);
            event.SetEventObject(toggle);
            event.SetInt(toggle->GetValue());
            toggle->ProcessWindowEvent(event);
        } else {
            wxCommandEvent event(wxEVT_BUTTON, id);
            event.SetEventObject(window);
            window->ProcessWindowEvent(event);
        }
    }

    // The control panel from top to bottom, one line per control or slider row; spacers left out.
    std::vector<std::string> describePanel() const
    {
        std::vector<std::string> lines;
        for (const wxSizerItem* item : frame->controlPanel->panelSizer->GetChildren()) {
            // A nested sizer is one slider row: child 0 is the label and child 1 the slider. Both
            // casts rely on that order.
            if (item->IsSizer()) {
                const wxSizerItemList& row = item->GetSizer()->GetChildren();
                const auto* label = dynamic_cast<wxStaticText*>(row[0]->GetWindow());
                const auto* slider = dynamic_cast<wxSlider*>(row[1]->GetWindow());
                // The line holds the label's text and the slider's integer position side by side,
                // so a label that disagrees with its slider shows up in the comparison.
                lines.push_back(wxString::Format("row %d %s [%d..%d] %d", slider->GetId(), label->GetLabel(),
                                                 slider->GetMin(), slider->GetMax(), slider->GetValue())
                                    .ToStdString());
            } else if (item->IsWindow()) {
                const wxWindow* window = item->GetWindow();
                const char* kind = dynamic_cast<const wxToggleButton*>(window) ? "toggle"
                    : dynamic_cast<const wxButton*>(window)                    ? "button"
                                                                               : "heading";
                std::string line = std::string(kind) + " ";
                // Ids below 6000 are left out of the line, as with the headings, whose ids are not
                // part of what the tests expect.
                if (window->GetId() >= 6000) {
                    line += std::to_string(window->GetId()) + " ";
                }
                lines.push_back(line + window->GetLabel().ToStdString());
            }
        }
        return lines;
    }

    // The panel's lines without the ranges of the part rows: an undone or redone step shows its
    // rows and values, with ranges around the widths it restores.
    static std::vector<std::string> withoutRowRanges(std::vector<std::string> lines)
    {
        for (std::string& line : lines) {
            const std::size_t from = line.find(" [");
            const std::size_t to = line.find("] ", from);
            if (line.rfind("row ", 0) == 0 && from != std::string::npos && to != std::string::npos) {
                // Removes the blank, the brackets and the range, but keeps the blank before the
                // position: "row 6014 Height: 1.000000 [7..15] 10" becomes "row 6014 Height:
                // 1.000000 10".
                line.erase(from, to + 1 - from);
            }
        }
        return lines;
    }

    void expectPanel(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> actual = describePanel();
        // Runs to the longer of the two lists, so a missing or surplus line is reported as
        // "(nothing)" at its place instead of being cut off.
        for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
            EXPECT_EQ(i < actual.size() ? actual[i] : "(nothing)", i < expected.size() ? expected[i] : "(nothing)")
                << "line " << i;
        }
    }

    ShellHarness shell;
    // Points at the window that belongs to the shell; it is valid only after a successful start.
    WxCustomFrame* frame = nullptr;
};

// Each row reads: id, label with the value, range, position. Height and the two Scale rows count
// in tenths, the Move rows in whole units, the part rows in millionths, so position 2800000 is
// width 2.8. The body rows reach 1.0 to either side. Some ends lie one step off the even sum:
// Handle Part 1 at 265779 spans 200000 upwards to 465779 but starts at 65778. The comparison is by
// exact text, so a change in how the ends are rounded fails here.
const std::vector<std::string> kDefaultPanel = {
    "button 6002 Reset Values",
    "toggle 6003 Hide Control Points",
    "toggle 6004 Show Original",
    "toggle 6005 Rotate",
    "heading Teapot Scale:",
    "row 6014 Height: 1.000000 [7..15] 10",
    "heading Handle Extra:",
    "row 6015 Scale: 0.000000 [-4..5] 0",
    "row 6016 Move Base: 9.000000 [0..13] 9",
    "row 6017 Move Top: 5.000000 [3..16] 5",
    "heading Spout Extra:",
    "row 6018 Scale: 0.000000 [-5..5] 0",
    "row 6019 Move: 12.000000 [0..12] 12",
    "heading Body: Continuity C0 - Method: TopDown",
    "row 6020 Rim Part 1: 2.800000 [1800000..3800000] 2800000",
    "row 6021 Rim Part 2: 2.675000 [1675000..3675000] 2675000",
    "row 6022 Rim Part 3: 2.875000 [1875000..3875000] 2875000",
    "row 6023 Rim Part 4: 3.000000 [2000000..4000000] 3000000",
    "row 6024 Body Part 1: 3.500000 [2500000..4500000] 3500000",
    "row 6025 Body Part 2: 4.000000 [3000000..5000000] 4000000",
    "row 6026 Body Part 3: 4.000000 [3000000..5000000] 4000000",
    "row 6027 Body Part 4: 4.000000 [3000000..5000000] 4000000",
    "row 6028 Body Part 5: 3.000000 [2000000..4000000] 3000000",
    "row 6029 Body Part 6: 3.000000 [2000000..4000000] 3000000",
    "heading Handle: Continuity C0 - Method: TopDown",
    "row 6030 Handle Part 1: 0.265779 [65778..465779] 265779",
    "row 6031 Handle Part 2: 0.301040 [5000..701040] 301040",
    "row 6032 Handle Part 3: 0.375000 [5000..775000] 375000",
    "row 6033 Handle Part 4: 0.300000 [70000..700000] 300000",
    "row 6034 Handle Part 5: 0.375000 [5000..775000] 375000",
    "row 6035 Handle Part 6: 0.240117 [5000..640117] 240117",
    "row 6036 Handle Part 7: 0.203495 [5000..350000] 203495",
    "heading Spout: Continuity C0 - Method: TopDown",
    "row 6037 Spout Part 1: 1.245400 [1045399..1280000] 1245400",
    "row 6038 Spout Part 2: 0.781025 [381025..1181025] 781025",
    "row 6039 Spout Part 3: 0.125000 [5000..525000] 125000",
    "row 6040 Spout Part 4: 0.600000 [200000..1000000] 600000",
    "row 6041 Spout Part 5: 0.725243 [325242..1125243] 725243",
    "row 6042 Spout Part 6: 0.551277 [151276..951277] 551277",
    "row 6043 Spout Part 7: 0.400000 [5000..800000] 400000",
    "heading Lid: Continuity C0 - Method: TopDown",
    // The knob rows hold width 0, below their sliders' ranges: the slider and its label show the
    // clamped position and the record keeps 0 until the slider is moved.
    "row 6044 Lid Part 1: 0.005000 [5000..400000] 5000",
    "row 6045 Lid Part 2: 1.600000 [1200000..2000000] 1600000",
    "row 6046 Lid Part 3: 0.005000 [5000..1000000] 5000",
    "row 6047 Lid Part 4: 0.400000 [200000..600000] 400000",
    "row 6048 Lid Part 5: 0.800000 [5000..1800000] 800000",
    "row 6049 Lid Part 6: 2.600000 [2399999..2800000] 2600000",
};

TEST_F(MainWindowTest, DefaultPanelListsEveryControlInOrderWithIdsRangesAndPositions)
{
    expectPanel(kDefaultPanel);
    // The 36 sliders are 1 for the height, 3 for the handle extras, 2 for the spout extras, then
    // 10 body, 7 handle, 7 spout and 6 lid parts.
    EXPECT_EQ(frame->controlPanel->sliders.size(), 36u);
    EXPECT_EQ(frame->controlPanel->sliderLabels.size(), frame->controlPanel->sliders.size());
    // The counter stands at the next free id, 6050, one past the last lid row.
    EXPECT_EQ(frame->controlPanel->nextSliderId, 6014 + 36);
    // The panel keeps the spout's move slider both as a pointer and as an index into its sliders;
    // the two must name the same control, because the height slider changes that row's range.
    EXPECT_EQ(frame->controlPanel->spoutMoveSlider, frame->controlPanel->sliders[frame->controlPanel->spoutMoveSliderIndex]);
    EXPECT_EQ(frame->controlPanel->spoutMoveSlider->GetId(), 6019);
    EXPECT_EQ(frame->controlPanel->spoutMoveLabel->GetLabel(), "Move: 12.000000");
    EXPECT_EQ(TeapotProperties::instance()->lidDeltas[0].load(), 0.0f);
}

TEST_F(MainWindowTest, RebuildGivesTheSamePanelWithSliderIdsFrom6014Again)
{
    // Kept only to compare addresses; after the rebuild it must not be dereferenced.
    const wxSlider* before = frame->controlPanel->sliders.front();
    frame->rebuildControls();
    expectPanel(kDefaultPanel);
    EXPECT_EQ(frame->controlPanel->sliders.front()->GetId(), WxCustomFrame::kFirstSliderId);
    EXPECT_NE(frame->controlPanel->sliders.front(), before);
    // Counts 4 buttons, 7 headings, and a label and a slider for each of 36 rows: 83 windows.
    // Children left over from the old panel would raise the number even though the sizer's list
    // looked right.
    EXPECT_EQ(frame->controlPanel->GetChildren().size(), 4 + 7 + 2 * 36u);
}

TEST_F(MainWindowTest, WindowHasItsNamesMenuAndTheControlPanelOnTheLeftThird)
{
    EXPECT_EQ(frame->GetTitle(), "Kettlewright");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetSize(), wxSize(1200, 600));
    EXPECT_EQ(frame->controlPanel->GetName(), "panel");
    EXPECT_EQ(frame->canvas->GetName(), "VulkanCanvasName");
    for (wxSlider* slider : frame->controlPanel->sliders) {
        EXPECT_EQ(slider->GetName(), "slider");
    }
    EXPECT_EQ(control(WxCustomFrame::kResetValuesId)->GetName(), "button");
    EXPECT_EQ(control(WxCustomFrame::kRotateId)->GetName(), "check");

    const wxSize client = frame->GetClientSize();
    // The division is in whole pixels and the canvas takes the remainder: a client width of 1000
    // gives the panel 333 and the canvas 667, with no gap between them.
    EXPECT_EQ(frame->controlPanel->GetSize(), wxSize(client.x / 3, client.y));
    EXPECT_EQ(frame->canvas->GetPosition().x, frame->controlPanel->GetPosition().x + client.x / 3);
    EXPECT_EQ(frame->canvas->GetSize(), wxSize(client.x - client.x / 3, client.y));

    ASSERT_EQ(frame->GetMenuBar()->GetMenuCount(), 3u);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(0), "&File");
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(1), "&Edit");
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(2), "&View");
    const wxMenuItemList& items = frame->fileMenu->GetMenuItems();
    // The size is asserted, not just expected, because the checks below index the list up to 9.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]->GetId(), wxID_NEW);
    EXPECT_EQ(items[1]->GetId(), wxID_SAVE);
    EXPECT_EQ(items[2]->GetId(), wxID_OPEN);
    EXPECT_EQ(items[3]->GetItemLabel(), "Open &Recent");
    EXPECT_NE(items[3]->GetSubMenu(), nullptr);
    EXPECT_EQ(items[4]->GetId(), WxCustomFrame::kSaveDesignId);
    EXPECT_EQ(items[4]->GetItemLabel(), "Save &Design") << "no accelerator: Ctrl+S is File, Save";
    EXPECT_EQ(items[5]->GetId(), wxID_SAVEAS);
    EXPECT_EQ(items[6]->GetId(), frame->exportAsId);
    EXPECT_EQ(items[6]->GetItemLabelText(), "Export As...");
    EXPECT_EQ(items[6]->GetAccel()->ToString(), "Ctrl+E");
    EXPECT_EQ(items[7]->GetId(), WxCustomFrame::kExportImageId);
    // The literal holds the ellipsis as UTF-8 bytes, so it is converted explicitly instead of
    // through the current locale.
    EXPECT_EQ(items[7]->GetItemLabel(), wxString::FromUTF8("Export &Image\u2026\tCtrl+Shift+E"));
    EXPECT_TRUE(items[8]->IsSeparator());
    EXPECT_EQ(items[9]->GetId(), wxID_EXIT);
    const wxMenuItemList& view = frame->GetMenuBar()->GetMenu(2)->GetMenuItems();
    ASSERT_EQ(view.size(), 6u);
    EXPECT_EQ(view[0]->GetItemLabel(), "&Reset View");
    EXPECT_EQ(view[1]->GetItemLabel(), "Re&port\tCtrl+R");
    EXPECT_EQ(view[2]->GetItemLabelText(), "Surface");
    ASSERT_NE(view[2]->GetSubMenu(), nullptr);
    const wxMenuItemList& surface = view[2]->GetSubMenu()->GetMenuItems();
    const char* const surfaceItems[][2] = {
        {"Lit", "Ctrl+1"}, {"Zebra", "Ctrl+2"}, {"Mean Curvature", "Ctrl+3"}, {"Gaussian Curvature", "Ctrl+4"}};
    ASSERT_EQ(surface.size(), std::size(surfaceItems));
    for (std::size_t i = 0; i < surface.size(); ++i) {
        EXPECT_EQ(surface[i]->GetItemLabelText(), surfaceItems[i][0]);
        EXPECT_EQ(surface[i]->GetAccel()->ToString(), surfaceItems[i][1]);
        EXPECT_EQ(surface[i]->GetKind(), wxITEM_RADIO);
        // The four items form one radio group, and the window starts with the first of them, Lit,
        // chosen.
        EXPECT_EQ(surface[i]->IsChecked(), i == 0);
    }
    // The overlay items take consecutive ids from kFirstId, in menu order.
    EXPECT_EQ(view[3]->GetId(), OverlayMenu::kFirstId);
    EXPECT_EQ(view[3]->GetItemLabel(), "S&eams\tCtrl+5");
    EXPECT_EQ(view[4]->GetId(), OverlayMenu::kFirstId + 1);
    EXPECT_EQ(view[4]->GetItemLabel(), "Curvature &Comb\tCtrl+6");
    EXPECT_EQ(view[5]->GetId(), WxCustomFrame::kCurvatureProbeId);
    EXPECT_EQ(view[5]->GetItemLabel(), "Curvature Pro&be\tCtrl+7");
    for (const std::size_t i : {3u, 4u, 5u}) {
        EXPECT_EQ(view[i]->GetKind(), wxITEM_CHECK);
        EXPECT_FALSE(view[i]->IsChecked());
    }
}

// A letter chooses one item of an open menu: GTK only moves between items that share one, so a
// shared letter leaves the menu open on the first of them.
TEST_F(MainWindowTest, EveryMenuItemHasAnAccessKeyOfItsOwn)
{
    // Held in a std::function captured by reference, so that the lambda can call itself for
    // submenus.
    std::function<void(const wxMenu&, const std::string&)> checkMenu = [&](const wxMenu& menu,
                                                                          const std::string& name) {
        // The map is made anew for each menu, so a submenu may use a letter again that its parent
        // menu has taken.
        std::map<wxChar, wxString> taken;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator()) {
                continue;
            }
            // The accelerator after the tab is cut off, which leaves only the visible label to be
            // searched and reported.
            const wxString label = item->GetItemLabel().BeforeFirst('\t');
            const int at = label.Find('&');
            if (at != wxNOT_FOUND && at + 1 < static_cast<int>(label.length())) {
                // Folded to upper case because access keys ignore case: "S&eams" takes E, so an
                // item marked "&Edit" in the same menu would clash with it.
                const wxChar key = wxToupper(label[static_cast<std::size_t>(at) + 1]);
                // emplace does not replace an existing entry, so on a clash the returned iterator
                // still points at the item that took the letter first, and the message can name
                // both.
                const auto [kept, fresh] = taken.emplace(key, label);
                EXPECT_TRUE(fresh) << name << ": " << label << " and " << kept->second << " share their key";
            }
            if (const wxMenu* sub = item->GetSubMenu()) {
                checkMenu(*sub, name + " > " + label.ToStdString());
            }
        }
    };
    const wxMenuBar& bar = *frame->GetMenuBar();
    for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
        checkMenu(*bar.GetMenu(i), bar.GetMenuLabelText(i).ToStdString());
    }
}

// Proportion, flags and border of every sizer item, one line per kind of item.
TEST_F(MainWindowTest, SizerItemsCarryTheirProportionsFlagsAndBorders)
{
    // The flags are printed in hexadecimal with a prefix, except that zero comes out as a bare 0;
    // hence "0 0 0" for the spacers.
    const auto layout = [](const wxSizerItem* item) {
        return wxString::Format("%d %#x %d", item->GetProportion(), item->GetFlag(), item->GetBorder()).ToStdString();
    };
    // A set for each kind folds equal layouts into one entry. If a single button out of four had
    // another border, its set would hold two entries and the comparison would fail.
    std::map<std::string, std::set<std::string>> seen;
    for (const wxSizerItem* item : frame->controlPanel->panelSizer->GetChildren()) {
        if (item->IsSpacer()) {
            // Spacers are told apart by height, since the two heights in use carry different
            // proportions.
            seen["spacer " + std::to_string(item->GetMinSize().y)].insert(layout(item));
        } else if (item->IsSizer()) {
            const wxSizerItemList& row = item->GetSizer()->GetChildren();
            seen["row"].insert(layout(item));
            seen["row label"].insert(layout(row[0]));
            seen["row slider"].insert(layout(row[1]));
        } else if (dynamic_cast<const wxStaticText*>(item->GetWindow()) != nullptr) {
            seen["heading"].insert(layout(item));
        } else {
            seen["button"].insert(layout(item));
        }
    }
    const std::map<std::string, std::set<std::string>> expected = {
        {"spacer 10", {"0 0 0"}},
        {"spacer 5", {"1 0 0"}},
        {"button", {"1 0x1b0 20"}},
        {"heading", {"1 0x1b0 5"}},
        {"row", {"1 0x20f0 5"}},
        {"row label", {"0 0 0"}},
        {"row slider", {"1 0x2000 0"}},
    };
    EXPECT_EQ(seen, expected);

    const wxSizerItemList& main = frame->mainSizer->GetChildren();
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0]->GetWindow(), frame->controlPanel);
    EXPECT_EQ(layout(main[0]), "1 0x20f0 5");
    EXPECT_EQ(main[1]->GetWindow(), frame->canvas);
    EXPECT_EQ(layout(main[1]), "0 0x20f0 5");
}

TEST_F(MainWindowTest, ResizingKeepsThePanelOnTheLeftThirdAndTheDrawingOnTheRest)
{
    // Calls the resize on the frame itself, so the frame's own layout has to divide the new width;
    // nothing in the test places the children.
    frame->SetSize(901, 500);
    settle();
    const wxSize client = frame->GetClientSize();
    EXPECT_EQ(frame->controlPanel->GetSize(), wxSize(client.x / 3, client.y));
    // The vertical position is taken from the canvas itself, so this pins the left edge and the
    // size but not the top.
    EXPECT_EQ(frame->canvas->GetRect(),
              wxRect(client.x / 3, frame->canvas->GetPosition().y, client.x - client.x / 3, client.y));
}

TEST_F(MainWindowTest, SliderMovesStoreTheirFieldRewriteTheLabelAndMarkTheShape)
{
    struct SliderCase {
        const char* stem;
        int occurrence; // the handle and the spout both have a "Scale" row
        int position;
        const char* label;
        // Reads one field and widens it to double, which lets float and integer fields share one
        // table. Widening either of them loses nothing.
        double (*stored)(const TeapotProperties&);
        // The fractional values are written as float literals on purpose. The record holds 1.2f,
        // and that widened to double is not equal to the double 1.2.
        double expected;
    };
    // Part rows index their arrays without a gap: four rim parts take bodyDeltas 0 to 3, so Body
    // Part 6 is index 9. Position 3000001 checks that a single millionth gets through to both the
    // record and the label.
    const SliderCase cases[] = {
        {"Height", 0, 12, "Height: 1.200000", [](const TeapotProperties& r) -> double { return r.heightScale; }, 1.2f},
        {"Scale", 0, -3, "Scale: -0.300000", [](const TeapotProperties& r) -> double { return r.handleExtraScale; },
         -0.3f},
        {"Move Base", 0, 4, "Move Base: 4.000000", [](const TeapotProperties& r) -> double { return r.handleMoveBase; },
         4},
        {"Move Top", 0, 16, "Move Top: 16.000000", [](const TeapotProperties& r) -> double { return r.handleMoveTop; },
         16},
        {"Scale", 1, 5, "Scale: 0.500000", [](const TeapotProperties& r) -> double { return r.spoutExtraScale; }, 0.5f},
        {"Move", 0, 7, "Move: 7.000000", [](const TeapotProperties& r) -> double { return r.spoutMove; }, 7},
        {"Rim Part 1", 0, 3000001, "Rim Part 1: 3.000001",
         [](const TeapotProperties& r) -> double { return r.bodyDeltas[0]; }, 3.000001f},
        {"Body Part 6", 0, 2500000, "Body Part 6: 2.500000",
         [](const TeapotProperties& r) -> double { return r.bodyDeltas[9]; }, 2.5f},
        {"Handle Part 7", 0, 300000, "Handle Part 7: 0.300000",
         [](const TeapotProperties& r) -> double { return r.handleDeltas[6]; }, 0.3f},
        {"Spout Part 1", 0, 1100000, "Spout Part 1: 1.100000",
         [](const TeapotProperties& r) -> double { return r.spoutDeltas[0]; }, 1.1f},
        {"Lid Part 1", 0, 100000, "Lid Part 1: 0.100000",
         [](const TeapotProperties& r) -> double { return r.lidDeltas[0]; }, 0.1f},
        {"Lid Part 6", 0, 2700000, "Lid Part 6: 2.700000",
         [](const TeapotProperties& r) -> double { return r.lidDeltas[5]; }, 2.7f},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.label);
        wxSlider* slider = sliderLabelled(c.stem, c.occurrence);
        ASSERT_NE(slider, nullptr);
        // Cleared before each move, so that the mark found afterwards can only come from this
        // slider.
        frame->canvas->shapeChanged.store(false);
        moveSlider(slider, c.position);
        EXPECT_EQ(labelOf(slider), c.label);
        EXPECT_EQ(c.stored(*TeapotProperties::instance()), c.expected);
        EXPECT_TRUE(frame->canvas->shapeChanged.load());
    }
}

TEST_F(MainWindowTest, ALabelWithoutAColonKeepsItsWholeTextAsStem)
{
    wxSlider* slider = sliderLabelled("Move Top");
    ASSERT_NE(slider, nullptr);
    // The two vectors are parallel, so the slider's index also finds its label. The slider is
    // known to be in the panel, having been found there above.
    const auto index = std::find(frame->controlPanel->sliders.begin(), frame->controlPanel->sliders.end(), slider) - frame->controlPanel->sliders.begin();
    frame->controlPanel->sliderLabels[index].label->SetLabel("Attach");
    // The handler takes the part before the colon as the stem and appends the new value. Here
    // there is no colon, so all of "Attach" has to survive.
    moveSlider(slider, 6);
    EXPECT_EQ(labelOf(slider), "Attach: 6.000000");
}

TEST_F(MainWindowTest, SpoutMoveFollowsTheHeight)
{
    enum What { Height, Move, Reset };
    struct Action {
        What what;
        int position;
    };
    // The actions run in order on one window; the two numbers are the move and the upper end of
    // its slider's range once all of them are done.
    struct Scenario {
        const char* name;
        std::vector<Action> actions;
        int32_t spoutMove;
        int moveMaximum;
    };
    // Height 9 means 0.9. Below 1 a move above 6 is lowered to 6 and the slider's range ends
    // there; at 1 or more the earlier move returns. So 12 becomes 6 at height 9 and 12 again at
    // height 10. A move of 5 is under the limit, and its range stays at 12. A value set while the
    // cap holds, such as 3, replaces the remembered one, and a reset discards it.
    const Scenario scenarios[] = {
        {"below 1 caps the move at 6", {{Height, 9}}, 6, 6},
        {"back to 1 restores the move", {{Height, 9}, {Height, 10}}, 12, 12},
        {"a second step below 1 keeps the cap", {{Height, 9}, {Height, 7}}, 6, 6},
        {"a small move is left alone", {{Move, 5}, {Height, 8}}, 5, 12},
        {"a small move comes back", {{Move, 5}, {Height, 8}, {Height, 15}}, 5, 12},
        {"a move made under the cap is kept", {{Height, 9}, {Move, 3}, {Height, 10}}, 3, 12},
        {"a reset forgets the old move", {{Move, 4}, {Height, 9}, {Reset, 0}, {Height, 11}}, 12, 12},
        {"a reset forgets the old cap", {{Height, 9}, {Reset, 0}, {Height, 11}}, 12, 12},
        {"after a reset the cap starts over", {{Move, 4}, {Height, 9}, {Reset, 0}, {Height, 9}}, 6, 6},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // The scenarios share one window, so each starts from the default record and from a panel
        // built anew from it. Without the rebuild, a cap left by the previous scenario could carry
        // over.
        TeapotProperties::instance()->copyFrom(TeapotProperties {});
        frame->rebuildControls();
        for (const Action& action : scenario.actions) {
            if (action.what == Reset) {
                click(WxCustomFrame::kResetValuesId);
                // The reset rebuilds the panel from the event queue. Without this, the next action
                // would move a slider of the old panel.
                settle();
            } else {
                moveSlider(sliderLabelled(action.what == Height ? "Height" : "Move"), action.position);
            }
        }
        EXPECT_EQ(TeapotProperties::instance()->spoutMove.load(), scenario.spoutMove);
        EXPECT_EQ(frame->controlPanel->spoutMoveSlider->GetMax(), scenario.moveMaximum);
        // The slider, its label and the record have to agree, since the height handler changes all
        // three without the move slider being touched.
        EXPECT_EQ(frame->controlPanel->spoutMoveSlider->GetValue(), scenario.spoutMove);
        EXPECT_EQ(labelOf(frame->controlPanel->spoutMoveSlider), wxString::Format("Move: %f", double(scenario.spoutMove)));
    }
}

TEST_F(MainWindowTest, ResetValuesKeepsClassesAndModesAndRedrawsOnlyOnceThePanelIsRebuilt)
{
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    const int32_t classes[] = {2, 2, 1, 2};
    const int32_t modes[] = {1, 2, 0, 2};
    // Class and method go straight into the record, so the panel has to be rebuilt before its rows
    // match them.
    for (size_t p = 0; p < kTeapotPartCount; ++p) {
        record->continuityClass[p].store(classes[p]);
        record->constructionMode[p].store(modes[p]);
    }
    frame->rebuildControls();
    moveSlider(sliderLabelled("Height"), 13);
    moveSlider(sliderLabelled("Rim Part 1"), 3000000);
    moveSlider(sliderLabelled("Handle Part 4"), 400000);
    moveSlider(sliderLabelled("Lid Part 5"), 500000);
    click(WxCustomFrame::kShowOriginalId);
    click(WxCustomFrame::kHideControlPointsId);
    // The moves and toggles above have set the mark; clearing it leaves the reset as its only
    // possible source.
    frame->canvas->shapeChanged.store(false);

    click(WxCustomFrame::kResetValuesId);
    // Until the panel is rebuilt the record lacks the widths the C2 sections fix; no frame may use it.
    EXPECT_FALSE(frame->canvas->shapeChanged.load());
    // The button that was clicked is still there, because the panel is replaced later from the
    // event queue and not inside the button's own handler.
    EXPECT_NE(frame->FindWindow(WxCustomFrame::kResetValuesId), nullptr);
    settle();
    EXPECT_TRUE(frame->canvas->shapeChanged.load());

    // The expected record is the default one with the chosen classes and methods put back, as the
    // reset has to keep those.
    TeapotProperties expected;
    for (size_t p = 0; p < kTeapotPartCount; ++p) {
        expected.continuityClass[p].store(classes[p]);
        expected.constructionMode[p].store(modes[p]);
    }
    // These two widths are fixed by the C2 sections when the panel is rebuilt. They replace the
    // default 0.3 of Handle Part 4 and 0.8 of Lid Part 5, and also the 0.4 and 0.5 set by the
    // sliders above.
    expected.handleDeltas[3].store(0.38f);
    expected.lidDeltas[4].store(0.6f);
    EXPECT_EQ(differingFields(*record, expected), std::vector<std::string> {});

    const std::vector<std::string> panel = describePanel();
    const auto bodyHeading = std::find(panel.begin(), panel.end(), "heading Body: Continuity C2 - Method: Center");
    ASSERT_NE(bodyHeading, panel.end());
    // With C2 the body shows six rows instead of ten; Rim Parts 2 and 3 and Body Parts 4 and 5
    // have none. Ids follow the rows shown, not the parts, so Rim Part 4 has 6021 here and 6023 in
    // the default panel.
    const std::vector<std::string> bodyRows = {
        "row 6020 Rim Part 1: 2.800000 [1800000..3000000] 2800000",
        "row 6021 Rim Part 4: 3.000000 [2800000..3200000] 3000000",
        "row 6022 Body Part 1: 3.500000 [3300000..3700000] 3500000",
        "row 6023 Body Part 2: 4.000000 [3800000..4200000] 4000000",
        "row 6024 Body Part 3: 4.000000 [3800000..4200000] 4000000",
        "row 6025 Body Part 6: 3.000000 [2800000..3200000] 3000000",
    };
    EXPECT_EQ(std::vector<std::string>(bodyHeading + 1, bodyHeading + 7), bodyRows);
    EXPECT_EQ(frame->controlPanel->sliders.front()->GetId(), WxCustomFrame::kFirstSliderId);
    EXPECT_EQ(labelOf(sliderLabelled("Handle Part 4")), "Handle Part 4: 0.380000");
}

TEST_F(MainWindowTest, DisplayTogglesMarkTheShapeAndRotateOnlyTurnsTheView)
{
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    int rebuilds = 0;
    // One real frame; it rebuilds the geometry when it finds the shape marked, and clears the mark.
    const auto frameTick = [&] {
        const bool marked = frame->canvas->shapeChanged.load();
        frame->canvas->drawFrame(0.0f, TurnDirection::NoTurn, false);
        // Counts only a mark that was set before the frame and is gone after it. A frame drawn
        // without a mark, as after the rotate toggle, leaves the number alone.
        if (marked && !frame->canvas->shapeChanged.load()) {
            ++rebuilds;
        }
    };

    // The button says "hide" and the field says "show", so pressing it in has to store false.
    click(WxCustomFrame::kHideControlPointsId);
    frameTick();
    EXPECT_FALSE(record->showControlPoints.load());
    click(WxCustomFrame::kHideControlPointsId);
    frameTick();
    EXPECT_TRUE(record->showControlPoints.load());
    EXPECT_EQ(rebuilds, 2);

    click(WxCustomFrame::kShowOriginalId);
    frameTick();
    EXPECT_TRUE(record->showOriginal.load());
    EXPECT_EQ(rebuilds, 3);

    click(WxCustomFrame::kRotateId);
    frameTick();
    EXPECT_TRUE(frame->rotateEnabled);
    // Still 3: turning changes only the view, so the geometry is not built again.
    EXPECT_EQ(rebuilds, 3);

    // A rebuilt panel shows the rotation as it is, and the next click stops it.
    frame->rebuildControls();
    // The rebuild made a new button, so its pressed state has to be taken over from rotateEnabled.
    // A button that came back released would turn the next click into another start.
    EXPECT_TRUE(static_cast<wxToggleButton*>(control(WxCustomFrame::kRotateId))->GetValue());
    click(WxCustomFrame::kRotateId);
    EXPECT_FALSE(frame->rotateEnabled);
    EXPECT_FALSE(static_cast<wxToggleButton*>(control(WxCustomFrame::kRotateId))->GetValue());
    frameTick();
    EXPECT_EQ(rebuilds, 3);
}

TEST_F(MainWindowTest, TheDrawingHasTheFocusAtStartAndTakesItBackWhenClicked)
{
    const auto drawingFocused = [&] { return wxWindow::FindFocus() == frame->canvas; };
    // The window system grants the focus in its own time, so the test runs the event loop until it
    // has arrived.
    EXPECT_TRUE(shell.runUntil(drawingFocused, kFocusPatienceMilliseconds));

    sliderLabelled("Height")->SetFocus();
    // The focus must really have left the drawing first; otherwise the check after the click would
    // pass without the click doing anything.
    ASSERT_TRUE(shell.runUntil([&] { return !drawingFocused(); }, kFocusPatienceMilliseconds));
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(frame->canvas);
    frame->canvas->ProcessWindowEvent(click);
    EXPECT_TRUE(shell.runUntil(drawingFocused, kFocusPatienceMilliseconds));
}

TEST_F(MainWindowTest, ControlWithAnArrowIsLeftToTheViewWhateverHasTheFocus)
{
    struct KeyCase {
        int key;
        bool control;
        bool takenByTheWindow;
    };
    // Only the combination counts: a plain arrow must stay with the slider, and Control with a
    // letter must stay free for other uses.
    const KeyCase cases[] = {
        {WXK_LEFT, true, true}, {WXK_RIGHT, true, true},   {WXK_UP, true, true},
        {WXK_DOWN, true, true}, {WXK_RIGHT, false, false}, {'A', true, false},
    };
    wxSlider* slider = sliderLabelled("Rim Part 1");
    for (const KeyCase& c : cases) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = c.key;
        event.SetControlDown(c.control);
        event.SetEventObject(slider);
        // The event starts at the slider and climbs to its parents. The result is true when some
        // handler took the key and false when it was passed on, which leaves it to the focused
        // control.
        EXPECT_EQ(slider->ProcessWindowEvent(event), c.takenByTheWindow) << c.key << " control " << c.control;
    }
    // None of the keys may have moved the slider on its way up.
    EXPECT_EQ(slider->GetValue(), 2800000);
}

// Designs and undo: the window starts each case from the default record with nothing to undo.
class EditStepTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = std::filesystem::path(::testing::TempDir()) / ("kw-designs-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        startOver();
    }

    void TearDown() override
    {
        std::filesystem::remove_all(folder);
    }

    // The order matters: the panel is built from the record, and the document starts last, so that
    // it takes the finished state as its starting point. Anything changed after that counts as an
    // edit.
    void startOver()
    {
        TeapotProperties::instance()->copyFrom(TeapotProperties {});
        frame->rebuildControls();
        frame->document->start("");
    }

    // A menu command as the menu or its accelerator sends it.
    void menuCommand(int id)
    {
        // wxID_ANY stands for no command and is passed over. After a real command the queue is
        // run, because undo, redo and open may leave the panel to be rebuilt from there.
        if (id != wxID_ANY) {
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(frame);
            frame->ProcessWindowEvent(event);
            settle();
        }
    }

    bool enabled(int id) const
    {
        return frame->GetMenuBar()->IsEnabled(id);
    }

    std::string writeDesign(const std::string& name, const std::string& text) const
    {
        const std::string path = (folder / name).string();
        // The stream is a temporary that is closed at the end of the statement, so the text is in
        // the file before the path is handed out.
        std::ofstream(path) << text;
        return path;
    }

    // Every field, view flags included, in the shortest text that tells any two bit patterns apart.
    static std::string recordText()
    {
        return DesignFile::format(*TeapotProperties::instance());
    }

    std::filesystem::path folder;
};

TEST_F(EditStepTest, EachEditIsOneStepThatUndoAndRedoTakeBackExactly)
{
    const auto noPreparation = [] {};
    // Each case gives one edit, with optional steps made before it. The edits differ in how much
    // they touch: a single field, two linked fields, the whole record, or a panel with other rows.
    const struct {
        const char* name;
        std::function<void()> prepare; // earlier steps, left in place
        std::function<void()> edit;
    } cases[] = {
        {"row slider", noPreparation, [this] { moveSlider(sliderLabelled("Rim Part 1"), 3000001); }},
        {"height with the spout row it moves",
         [this] { moveSlider(sliderLabelled("Move"), 9); },
         [this] { moveSlider(sliderLabelled("Height"), 8); }},
        {"height back, restoring the spout row",
         [this] { moveSlider(sliderLabelled("Height"), 8); },
         [this] { moveSlider(sliderLabelled("Height"), 11); }},
        {"reset values",
         [this] {
             // Two earlier steps of their own. The single undo that follows must take back the
             // reset alone and leave these in place.
             moveSlider(sliderLabelled("Body Part 1"), 3600000);
             moveSlider(sliderLabelled("Scale"), -2);
         },
         [this] {
             click(WxCustomFrame::kResetValuesId);
             settle();
         }},
        {"new teapot OK with fixed C2 widths", [this] { moveSlider(sliderLabelled("Handle Part 4"), 420000); },
         [] {
             // The dialog is never shown. Its record is filled in directly and OK is sent as an
             // event, which runs the same handler as a click without waiting in a modal loop.
             NewTeapotDialog dialog;
             dialog.record.continuityClass[partIndex(TeapotPart::Handle)].store(2);
             dialog.record.continuityClass[partIndex(TeapotPart::Lid)].store(2);
             dialog.record.constructionMode[partIndex(TeapotPart::Lid)].store(1);
             wxWindow* ok = dialog.FindWindow(wxID_OK);
             wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
             event.SetEventObject(ok);
             ok->ProcessWindowEvent(event);
             settle();
         }},
        {"open design, its fixed widths as written",
         [this] { moveSlider(sliderLabelled("Lid Part 2"), 1700000); },
         [this] {
             // The handle and the lid are of class C2 here, but their widths must come in as the
             // file gives them, such as 0.42 for Handle Part 4, and undo and redo must bring back
             // exactly those.
             frame->designCommands->openDesign(writeDesign("open.teapot", "continuityClass = 2 2 1 2\n"
                                                              "constructionMode = 1 0 2 1\n"
                                                              "handleDeltas = 0.2 0.3 0.3 0.42 0.3 0.2 0.2\n"
                                                              "lidDeltas = 0 1.5 0 0.4 0.7 2.6 2.6\n"
                                                              "heightScale = 0.9\nspoutMove = 4\n"));
             settle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        c.prepare();
        const std::string recordBefore = recordText();
        const std::vector<std::string> panelBefore = describePanel();
        // True where the preparation left steps of its own. After one undo the menu item has to be
        // back in this state, which proves that the edit was exactly one step.
        const bool couldUndo = enabled(wxID_UNDO);

        c.edit();
        const std::string recordAfter = recordText();
        const std::vector<std::string> panelAfter = describePanel();
        // An edit that changed nothing would make all the comparisons below pass without testing
        // anything.
        ASSERT_NE(recordAfter, recordBefore);
        EXPECT_TRUE(enabled(wxID_UNDO));
        EXPECT_FALSE(enabled(wxID_REDO));

        // The second round undoes a step that was itself redone, so a loss or a shift made by the
        // first redo would come to light here.
        for (int round = 0; round < 2; ++round) {
            // Cleared so that the mark checked below must come from the undo.
            frame->canvas->shapeChanged.store(false);
            menuCommand(wxID_UNDO);
            // Linked changes must return together: with the move at 9, lowering the height to 8
            // also caps the move at 6, and one undo has to restore both.
            EXPECT_EQ(recordText(), recordBefore);
            EXPECT_EQ(withoutRowRanges(describePanel()), withoutRowRanges(panelBefore));
            EXPECT_TRUE(frame->canvas->shapeChanged.load());
            EXPECT_EQ(enabled(wxID_UNDO), couldUndo);
            EXPECT_TRUE(enabled(wxID_REDO));

            menuCommand(wxID_REDO);
            EXPECT_EQ(recordText(), recordAfter);
            // Ranges are left out on both sides, because an undone or redone step centres them on
            // the widths it restores, not on those from before the edit.
            EXPECT_EQ(withoutRowRanges(describePanel()), withoutRowRanges(panelAfter));
            EXPECT_FALSE(enabled(wxID_REDO));
        }
    }
}

TEST_F(EditStepTest, TheViewTogglesAreNoStepsAndUndoLeavesThemAsTheyAre)
{
    click(WxCustomFrame::kHideControlPointsId);
    EXPECT_FALSE(enabled(wxID_UNDO));

    moveSlider(sliderLabelled("Height"), 12);
    click(WxCustomFrame::kShowOriginalId);
    click(WxCustomFrame::kRotateId);
    // The latest actions were two toggles, yet undo must reach past them to the slider move, the
    // only step there is.
    menuCommand(wxID_UNDO);
    const std::shared_ptr<TeapotProperties> record = TeapotProperties::instance();
    EXPECT_EQ(record->heightScale.load(), 1.0f);
    EXPECT_FALSE(enabled(wxID_UNDO)) << "a toggle was taken for a step";
    EXPECT_FALSE(record->showControlPoints.load());
    EXPECT_TRUE(record->showOriginal.load());
    EXPECT_TRUE(frame->rotateEnabled);
    // The buttons must still be pressed in as well, since an undo may rebuild the panel and has to
    // carry their states over.
    for (int id : {WxCustomFrame::kHideControlPointsId, WxCustomFrame::kShowOriginalId, WxCustomFrame::kRotateId}) {
        EXPECT_TRUE(static_cast<wxToggleButton*>(control(id))->GetValue()) << id;
    }
}

TEST_F(EditStepTest, OpenAndSaveNameTheDesignInTheTitleAndMarkUnsavedChanges)
{
    EXPECT_EQ(frame->GetTitle(), "Kettlewright");
    const std::string first = writeDesign("first.teapot", "heightScale = 1.2\n");
    frame->designCommands->openDesign(first);
    settle();
    EXPECT_EQ(frame->GetTitle(), "first.teapot - Kettlewright");
    EXPECT_EQ(labelOf(sliderLabelled("Height")), "Height: 1.200000");

    // The asterisk has to appear at once, with no run of the event queue between the move and the
    // check.
    moveSlider(sliderLabelled("Height"), 13);
    EXPECT_EQ(frame->GetTitle(), "*first.teapot - Kettlewright");
    // Show Original is changed but not undone, so the record still differs from the file in a view
    // flag. The asterisk has to go all the same.
    click(WxCustomFrame::kShowOriginalId);
    menuCommand(wxID_UNDO);
    EXPECT_EQ(frame->GetTitle(), "first.teapot - Kettlewright") << "back at the design as read, view aside";
    menuCommand(wxID_REDO);
    EXPECT_EQ(frame->GetTitle(), "*first.teapot - Kettlewright");

    const std::string second = (folder / "second.teapot").string();
    frame->designCommands->saveDesign(second);
    EXPECT_EQ(frame->GetTitle(), "second.teapot - Kettlewright");
    // The file is read back into a separate record, so the comparison tests what was written and
    // not the record still in memory.
    TeapotProperties saved;
    DesignFile::read(second, saved);
    EXPECT_EQ(DesignFile::format(saved), recordText());
    // Saving under a second name must leave the first file as it was, although the design was
    // opened from there and changed since.
    std::ifstream original(first);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}), "heightScale = 1.2\n");

    // A bad design changes nothing; a failed save leaves the design and the file it had.
    const std::string recordBefore = recordText();
    // The valid height stands before the bad class value. A reader that stored each line as it
    // went would leave 0.9 in the record, and the comparison below would show it.
    EXPECT_THROW(frame->designCommands->openDesign(writeDesign("bad.teapot", "heightScale = 0.9\ncontinuityClass = 0 0 5 0\n")),
                 DesignFile::Error);
    settle();
    EXPECT_EQ(recordText(), recordBefore);
    EXPECT_THROW(frame->designCommands->saveDesign((folder / "missing" / "third.teapot").string()), std::runtime_error);
    EXPECT_EQ(frame->GetTitle(), "second.teapot - Kettlewright");
    // Saving must not create the folder that the path lacks.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// File, Open Recent: the last eight designs opened or saved, newest first, kept in the
// configuration; an entry whose file is gone says so and leaves the list.
TEST_F(EditStepTest, OpenRecentListsTheLastEightDesignsKeepsThemAndDropsOneThatIsGone)
{
    std::vector<std::string> boxes;
    // Started before anything can open a message box, since a modal box with nobody to close it
    // would hold up the test.
    DialogCloser::start([&](const std::string& title, const std::string& text) { boxes.push_back(title + "|" + text); });
    std::vector<std::string> paths;
    // Nine designs for a list of eight, so that the oldest has to fall out.
    for (int i = 0; i < 9; ++i) {
        paths.push_back(writeDesign("d" + std::to_string(i) + ".teapot", "heightScale = 1.0" + std::to_string(i) + "\n"));
        frame->designCommands->openDesign(paths.back());
        settle();
    }
    const wxFileHistory& recent = frame->designCommands->recent;
    ASSERT_EQ(recent.GetCount(), 8u);
    // Newest first: d8 is at index 0 and d1 at index 7, while d0 has dropped off.
    EXPECT_EQ(recent.GetHistoryFile(0), paths[8]);
    EXPECT_EQ(recent.GetHistoryFile(7), paths[1]);
    EXPECT_EQ(frame->fileMenu->GetMenuItems()[3]->GetSubMenu()->GetMenuItemCount(), 8u);
    const std::string config = readText(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kettlewright.conf");
    // The list must already be on disk at this point, not only when the program ends.
    EXPECT_NE(config.find(paths[8]), std::string::npos) << config;

    std::filesystem::remove(paths[5]);
    // The list runs d8, d7, d6, d5, so index 3 is the design whose file was just removed.
    menuCommand(wxID_FILE1 + 3);
    EXPECT_EQ(boxes, std::vector<std::string> {"Open Recent|\"" + paths[5] +
                                               "\" no longer exists. It was taken off the list of recent designs."});
    EXPECT_EQ(recent.GetCount(), 7u);
    EXPECT_EQ(readText(std::string(std::getenv("XDG_CONFIG_HOME")) + "/kettlewright.conf").find(paths[5]),
              std::string::npos);

    // The list is now d8, d7, d6, d4 and so on. Index 1 is d7, and opening it has to move it to
    // the front.
    menuCommand(wxID_FILE1 + 1);
    EXPECT_EQ(frame->GetTitle(), "d7.teapot - Kettlewright");
    EXPECT_EQ(recent.GetHistoryFile(0), paths[7]);
}

// A state folder that cannot be written is reported once, and editing goes on without copies.
TEST(RecoveryCopies, AStateFolderThatCannotBeWrittenIsReportedOnceAndEditingGoesOn)
{
    // This test has a shell of its own instead of the fixture's, because the environment must be
    // changed before the program starts.
    ShellHarness shell;
    // A plain file stands where the state folder should be. Nothing can be created below a file,
    // whatever rights the user running the test has.
    const std::string blocked = makeTemporaryDirectory() + "/a-file";
    std::ofstream(blocked) << "not a folder";
    setenv("XDG_STATE_HOME", blocked.c_str(), 1);
    ASSERT_TRUE(shell.start());
    std::vector<std::string> boxes;
    DialogCloser::start([&](const std::string& title, const std::string&) { boxes.push_back(title); });
    WxCustomFrame& frame = shell.frame();
    constexpr int kPatience = 10000;
    // The default position is 10, so each of the three moves is a real change and causes a new
    // attempt to write a copy.
    for (const int position : {12, 13, 14}) {
        ShellHarness::moveSlider(frame.controlPanel->sliders.front(), position);
        ASSERT_TRUE(frame.recovery->writePending());
        // Waits until the attempt is over and exactly one box has been seen. The first pass needs
        // the box to appear; in the later ones the count has to stay at one, so a second report
        // would make the wait time out.
        ASSERT_TRUE(shell.runUntil([&] { return !frame.recovery->writePending() && boxes.size() == 1; }, kPatience));
    }
    EXPECT_EQ(boxes, std::vector<std::string> {RecoveryCommands::kReportTitle});
    // The last move, to position 14, is in the record: the failed copies did not hold back the
    // edits.
    EXPECT_EQ(TeapotProperties::instance()->heightScale.load(), 1.4f);
    EXPECT_EQ(frame.GetTitle(), "*Untitled - Kettlewright");
}

} // namespace
