#include "app/WxCustomFrame.h"

#include "app/DesignCommands.h"
#include "app/ExportCommands.h"
#include "app/NewTeapotDialog.h"
#include "app/PartRowSection.h"
#include "app/PathText.h"
#include "app/RecoveryCommands.h"
#include "app/ReportWindow.h"
#include "app/SliderUnits.h"
#include "app/SurfaceMenu.h"
#include "app/UserDataObject.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "model/DesignDocument.h"
#include "model/TeapotProperties.h"
#include "render/Renderer.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int kPanelBorder = 5;
constexpr int kButtonFlags = wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM;
constexpr int kButtonBorder = 20;
constexpr int kHeadingBorder = 5;
constexpr int kRowBorder = 5;
constexpr int kRowGap = 5;
constexpr int kTopGap = 10;
constexpr int kSectionGap = 3;
constexpr int kScrollStep = 5;
// Scroll units (of kScrollStep pixels) the control panel moves per wheel notch over a slider.
constexpr int kWheelScrollUnits = 10;

struct ToggleSpec {
    int id;
    const char* label;
};
constexpr ToggleSpec kToggles[] = {
    {WxCustomFrame::kHideControlPointsId, "Hide Control Points"},
    {WxCustomFrame::kShowOriginalId, "Show Original"},
    {WxCustomFrame::kRotateId, "Rotate"},
};

// The rows above the part sections. The spout's "Move" row ends where the height allows.
struct FixedRow {
    const char* heading; // shown above the row, or none
    const char* stem;
    SliderKind kind;
    int32_t minimum;
    int32_t maximum;
};
constexpr int32_t kMaximumFromHeight = -1;
const FixedRow kFixedRows[] = {
    {"Teapot Scale:", "Height", HeightScale, SliderUnits::position(kHeightScaleRange.first, HeightScale),
     SliderUnits::position(kHeightScaleRange.last, HeightScale)},
    {"Handle Extra:", "Scale", HandleScale, SliderUnits::position(kHandleExtraScaleRange.first, HandleScale),
     SliderUnits::position(kHandleExtraScaleRange.last, HandleScale)},
    {nullptr, "Move Base", HandleMoveBase, kHandleMoveBaseRange.first, kHandleMoveBaseRange.last},
    {nullptr, "Move Top", HandleMoveTop, kHandleMoveTopRange.first, kHandleMoveTopRange.last},
    {"Spout Extra:", "Scale", SpoutScale, SliderUnits::position(kSpoutExtraScaleRange.first, SpoutScale),
     SliderUnits::position(kSpoutExtraScaleRange.last, SpoutScale)},
    {nullptr, "Move", SpoutMove, kSpoutMoveRange.first, kMaximumFromHeight},
};

// While "Height" is below 1 the spout attaches no lower than this body row.
constexpr int32_t kShortSpoutMoveLimit = kShortSpoutMoveRange.last;
constexpr int32_t kFullSpoutMoveLimit = kSpoutMoveRange.last;
constexpr float kFullHeight = kFullHeightScale;

constexpr TeapotPart kSectionOrder[] = {TeapotPart::Body, TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid};

float shownValue(int32_t position, int32_t kind)
{
    return SliderUnits::value(position, static_cast<SliderKind>(kind));
}

wxString labelText(const wxString& stem, float shown)
{
    return wxString::Format("%s: %f", stem, static_cast<double>(shown));
}

// The slider position of a row's value in the record.
int32_t sliderPosition(TeapotProperties& record, SliderKind kind, int32_t row)
{
    switch (kind) {
    case BodyRow:
    case HandleRow:
    case SpoutRow:
    case LidRow:
        return SliderUnits::position(PartRowSection::rowWidth(record, static_cast<TeapotPart>(kind), row).load(), kind);
    case HeightScale:
        return SliderUnits::position(record.heightScale.load(), kind);
    case HandleScale:
        return SliderUnits::position(record.handleExtraScale.load(), kind);
    case SpoutScale:
        return SliderUnits::position(record.spoutExtraScale.load(), kind);
    case HandleMoveBase:
        return record.handleMoveBase.load();
    case HandleMoveTop:
        return record.handleMoveTop.load();
    default:
        return record.spoutMove.load();
    }
}

} // namespace

WxCustomFrame::WxCustomFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(kWidth, kHeight), wxDEFAULT_FRAME_STYLE, "frame")
{
    document = std::make_unique<DesignDocument>(*TeapotProperties::instance());
    designCommands = std::make_unique<DesignCommands>(*this, *document);
    exportCommands = std::make_unique<ExportCommands>(*this);
    menuBar = new wxMenuBar;
    fileMenu = new wxMenu;
    fileMenu->Append(wxID_NEW);
    fileMenu->Append(wxID_SAVE);
    addDesignItems();
    addExportAsItem();
    addExportImageItem();
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT);
    menuBar->Append(fileMenu, "&File");
    addEditMenu();
    addViewMenu();
    SetMenuBar(menuBar);

    const wxSize client = GetClientSize();
    controlPanel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(client.x / 3, client.y),
                                        wxBORDER_SUNKEN, "panel");
    // A design named on the command line is shown as written, like one opened later.
    const std::string& startDesign = wxGetApp().designPath;
    buildControls(startDesign.empty());

    const int canvasX = controlPanel->GetPosition().x + controlPanel->GetSize().x;
    canvas = new WxCustomCanvas(this, wxPoint(canvasX, wxDefaultCoord),
                                wxSize(client.x - controlPanel->GetSize().x, client.y), "VulkanCanvasName");

    mainSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(controlPanel, 1, wxEXPAND | wxALL, kPanelBorder);
    mainSizer->Add(canvas, 0, wxEXPAND | wxALL, kPanelBorder);
    SetSizer(mainSizer);

    Bind(wxEVT_SIZE, &WxCustomFrame::OnSize, this);
    Bind(wxEVT_MENU, &WxCustomFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &WxCustomFrame::OnNewTeapot, this, wxID_NEW);
    Bind(wxEVT_MENU, &WxCustomFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_CLOSE_WINDOW, &WxCustomFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &WxCustomFrame::OnCharHook, this);
    // The view turns with Control and the arrows while the drawing has the focus; a click gives it back.
    canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        canvas->SetFocus();
        event.Skip();
    });

    canvas->FitInside();
    FitInside();
    Centre(wxBOTH);
    canvas->SetFocus();

    document->onDesignChanged([this] { canvas->markShapeChanged(); });
    document->onStateChanged([this] { showEditState(); });
    recovery = std::make_unique<RecoveryCommands>(*this, *document);
    document->start(startDesign, *panelLayout);
    if (!startDesign.empty()) {
        designCommands->remember(startDesign);
    }
    // Once the window shows: a design left by a program that ended abnormally may be recovered.
    CallAfter([this] { recovery->offerLeftOvers(); });
}

void WxCustomFrame::addDesignItems()
{
    fileMenu->Append(wxID_OPEN, "&Open Design...\tCtrl+O");
    auto* recentMenu = new wxMenu;
    fileMenu->AppendSubMenu(recentMenu, "Open &Recent");
    designCommands->useRecentMenu(*recentMenu);
    // No accelerator: Ctrl+S stays File, Save.
    fileMenu->Append(kSaveDesignId, "Save &Design");
    fileMenu->Append(wxID_SAVEAS, "Save Design &As...\tCtrl+Shift+S");
    Bind(wxEVT_MENU, &WxCustomFrame::OnOpenDesign, this, wxID_OPEN);
    Bind(wxEVT_MENU, &WxCustomFrame::OnOpenRecent, this, wxID_FILE1, wxID_FILE9);
    Bind(wxEVT_MENU, &WxCustomFrame::OnSaveDesign, this, kSaveDesignId);
    Bind(wxEVT_MENU, &WxCustomFrame::OnSaveDesignAs, this, wxID_SAVEAS);
}

void WxCustomFrame::addEditMenu()
{
    editMenu = new wxMenu;
    editMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z");
    wxMenuItem* redoItem = editMenu->Append(wxID_REDO, "&Redo\tCtrl+Shift+Z");
    redoItem->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y'));
    menuBar->Append(editMenu, "&Edit");
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { undo(); }, wxID_UNDO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { redo(); }, wxID_REDO);
}

WxCustomFrame::~WxCustomFrame() = default;

void WxCustomFrame::buildControls(bool storeFixedWidths)
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(-1, kTopGap, 0);

    auto* reset = new wxButton(controlPanel, kResetValuesId, "Reset Values", wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    reset->Bind(wxEVT_BUTTON, &WxCustomFrame::OnResetValues, this, kResetValuesId);
    panelSizer->Add(reset, 1, kButtonFlags, kButtonBorder);
    for (const ToggleSpec& spec : kToggles) {
        auto* toggle = new wxToggleButton(controlPanel, spec.id, spec.label, wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, "check");
        toggle->Bind(wxEVT_TOGGLEBUTTON, &WxCustomFrame::OnToggle, this, spec.id);
        panelSizer->Add(toggle, 1, kButtonFlags, kButtonBorder);
        toggle->SetValue(toggleState(spec.id, *properties));
    }

    addFixedRows(*properties);
    addPartSections(*properties, storeFixedWidths);
    panelLayout = std::make_unique<TeapotProperties>();
    panelLayout->copyFrom(*properties);

    controlPanel->SetSizer(panelSizer);
    controlPanel->FitInside();
    controlPanel->SetScrollRate(kScrollStep, kScrollStep);
    // A rebuild keeps the panel's size, so no size event would place the new controls.
    controlPanel->Layout();
}

// The view outlives the controls, and an opened design brings its own view flags; no button may
// claim the opposite of what is shown.
bool WxCustomFrame::toggleState(int id, const TeapotProperties& record) const
{
    switch (id) {
    case kRotateId:
        return rotateEnabled.load();
    case kHideControlPointsId:
        return !record.showControlPoints.load();
    default:
        return record.showOriginal.load();
    }
}

void WxCustomFrame::addHeading(const wxString& text)
{
    auto* heading = new wxStaticText(controlPanel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    panelSizer->Add(heading, 1, kButtonFlags, kHeadingBorder);
}

void WxCustomFrame::addFixedRows(TeapotProperties& record)
{
    for (const FixedRow& fixed : kFixedRows) {
        if (fixed.heading != nullptr) {
            addHeading(fixed.heading);
        }
        const int32_t position = sliderPosition(record, fixed.kind, 0);
        const bool lowBody = record.heightScale.load() < kFullHeight;
        const int32_t maximum = fixed.maximum != kMaximumFromHeight ? fixed.maximum
            : lowBody                                              ? kShortSpoutMoveLimit
                                                                   : kFullSpoutMoveLimit;
        wxSlider* slider =
            addSliderRow(fixed.stem, fixed.kind, 0, position, fixed.minimum, maximum, SliderUnits::perValue(fixed.kind));
        if (fixed.kind == SpoutMove) {
            spoutMoveSliderIndex = static_cast<int32_t>(sliders.size()) - 1;
            spoutMoveSlider = slider;
            spoutMoveLabel = sliderLabels.back().label;
            // The slider starts over from the record, and so does its coupling to the height:
            // nothing remembered from an earlier record may come back.
            savedSpoutMove = position;
            spoutMoveFullRange = !lowBody;
        }
    }
}

void WxCustomFrame::addPartSections(TeapotProperties& record, bool storeFixedWidths)
{
    for (TeapotPart part : kSectionOrder) {
        const std::optional<PartRowSection> section = PartRowSection::make(record, part, storeFixedWidths);
        if (!section) {
            continue;
        }
        if (section->spacerBeforeHeading) {
            panelSizer->Add(-1, kSectionGap, 1);
        }
        addHeading(section->heading);
        for (const PartRowSection::Row& row : section->rows) {
            addSliderRow(row.stem, row.kind, row.row, row.position, row.minimum, row.maximum, SliderUnits::perValue(row.kind));
        }
    }
}

wxSlider* WxCustomFrame::addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position,
                                      int32_t minimum, int32_t maximum, int32_t divisor)
{
    const int id = nextSliderId;
    auto* slider = new wxSlider(controlPanel, id, position, minimum, maximum, wxDefaultPosition, wxDefaultSize,
                                wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    sliders.push_back(slider);

    const float shown = static_cast<float>(slider->GetValue()) / static_cast<float>(divisor);
    auto* label = new wxStaticText(controlPanel, wxID_ANY, labelText(stem, shown), wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    sliderLabels.push_back({kind, row, label});

    auto* userData = new UserDataObject;
    userData->bindingIndex = static_cast<int32_t>(sliderLabels.size()) - 1;
    // Bound on the slider itself, so the binding goes with the slider when the panel is rebuilt.
    slider->Bind(wxEVT_SLIDER, &WxCustomFrame::OnSlider, this, id, id, userData);
    // A drag is one step, complete when the thumb is let go.
    slider->Bind(wxEVT_SCROLL_THUMBRELEASE, [this](wxScrollEvent& event) {
        endStep();
        event.Skip();
    });
    slider->Bind(wxEVT_MOUSEWHEEL, &WxCustomFrame::OnSliderWheel, this);

    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(label, 0, 0, 0);
    rowSizer->Add(slider, 1, wxEXPAND, 0);
    panelSizer->Add(rowSizer, 1, wxEXPAND | wxALL, kRowBorder);
    panelSizer->Add(-1, kRowGap, 1);

    ++nextSliderId;
    return slider;
}

void WxCustomFrame::rebuildControls(bool storeFixedWidths)
{
    // Keys go on to the control of the same place in the new panel: after an undo that is the
    // same slider again.
    const wxWindow* focused = wxWindow::FindFocus();
    const int focusedId = focused != nullptr && focused->GetParent() == controlPanel ? focused->GetId() : wxID_NONE;
    nextSliderId = kFirstSliderId;
    controlPanel->DestroyChildren();
    panelSizer->Clear(false);
    sliders.clear();
    sliderLabels.clear();
    spoutMoveSlider = nullptr;
    spoutMoveLabel = nullptr;
    buildControls(storeFixedWidths);
    if (wxWindow* control = controlPanel->FindWindow(focusedId); control != nullptr && focusedId != wxID_NONE) {
        control->SetFocus();
    }
}

void WxCustomFrame::OnSize(wxSizeEvent&)
{
    const wxSize client = GetClientSize();
    controlPanel->SetSize(client.x / 3, client.y);
    const int panelWidth = controlPanel->GetSize().x;
    canvas->SetSize(client.x - panelWidth, client.y);
    canvas->Move(controlPanel->GetPosition().x + panelWidth, canvas->GetPosition().y);
    canvas->FitInside();
    controlPanel->FitInside();
    FitInside();
    // Not skipped: this handler alone places the two panels.
}

void WxCustomFrame::OnExit(wxCommandEvent&)
{
    if (designCommands->mayPutAway(DesignDocument::Command::Quit)) {
        Close(true);
    }
}

// A close that may be refused asks first; every close that goes on is a normal end.
void WxCustomFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !designCommands->mayPutAway(DesignDocument::Command::CloseWindow)) {
        event.Veto();
        return;
    }
    recovery->endNormally();
    event.Skip();
}

void WxCustomFrame::OnNewTeapot(wxCommandEvent&)
{
    const bool hadUnsavedChanges = document->modified();
    // The dialog and its record live for this modal run only; OK hands the record on itself.
    NewTeapotDialog dialog;
    // A new teapot is no longer the open design.
    if (dialog.ShowModal() == wxID_OK) {
        document->leaveFile(hadUnsavedChanges);
    }
}

void WxCustomFrame::addExportAsItem()
{
    exportAsId = NewControlId();
    fileMenu->Append(exportAsId, "Export &As...\tCtrl+E", "Write the teapot to a file in a format of your choice");
    Bind(wxEVT_MENU, &WxCustomFrame::OnExportAs, this, exportAsId);
}

void WxCustomFrame::OnExportAs(wxCommandEvent&)
{
    exportCommands->exportAs();
}

void WxCustomFrame::OnSave(wxCommandEvent&)
{
    exportCommands->save();
}

void WxCustomFrame::OnResetValues(wxCommandEvent&)
{
    TeapotProperties defaults;
    {
        const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
        for (size_t p = 0; p < kTeapotPartCount; ++p) {
            defaults.continuityClass[p].store(properties->continuityClass[p].load());
            defaults.constructionMode[p].store(properties->constructionMode[p].load());
        }
    }
    replaceRecord(defaults);
}

void WxCustomFrame::replaceRecord(const TeapotProperties& record, bool storeFixedWidths)
{
    endStep();
    document->record().copyFrom(record);
    showEditState();
    // The clicked button may be among the controls the rebuild destroys, so it runs after this click.
    // The mesh follows only then: building the sections can still write widths into the record,
    // and the step ends with them. The rebuild also starts the spout's "Move" coupling afresh.
    CallAfter([this, storeFixedWidths] {
        rebuildControls(storeFixedWidths);
        document->changed();
        if (!document->commitStep(*panelLayout)) {
            document->renewLayout(*panelLayout);
        }
    });
}

void WxCustomFrame::undo()
{
    endStep();
    if (document->undo()) {
        showRestoredRecord();
    }
}

void WxCustomFrame::redo()
{
    endStep();
    if (document->redo()) {
        showRestoredRecord();
    }
}

void WxCustomFrame::showRestoredRecord()
{
    showEditState();
    // As after a replaced record: a focused slider may be among the controls the rebuild destroys.
    // The controls are laid out again as they were for that step, then set to its values; the
    // restored widths are kept as they are, fixed ones included.
    CallAfter([this] {
        const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
        TeapotProperties restored;
        restored.copyFrom(*properties);
        properties->copyFrom(document->layout());
        rebuildControls(false);
        properties->copyFrom(restored);
        showRecordInPanel(*properties);
        document->changed();
    });
}

void WxCustomFrame::showRecordInPanel(TeapotProperties& record)
{
    const bool lowBody = record.heightScale.load() < kFullHeight;
    spoutMoveSlider->SetRange(spoutMoveSlider->GetMin(), lowBody ? kShortSpoutMoveLimit : kFullSpoutMoveLimit);
    spoutMoveFullRange = !lowBody;
    savedSpoutMove = record.spoutMove.load();
    for (size_t i = 0; i < sliders.size(); ++i) {
        const SliderBinding& binding = sliderLabels[i];
        const auto kind = static_cast<SliderKind>(binding.kind);
        sliders[i]->SetValue(sliderPosition(record, kind, binding.row));
        binding.label->SetLabel(
            labelText(binding.label->GetLabel().BeforeFirst(':'), shownValue(sliders[i]->GetValue(), kind)));
    }
    for (const ToggleSpec& spec : kToggles) {
        static_cast<wxToggleButton*>(controlPanel->FindWindow(spec.id))->SetValue(toggleState(spec.id, record));
    }
}

void WxCustomFrame::endStep()
{
    document->commitStep(*panelLayout);
}

void WxCustomFrame::showEditState()
{
    editMenu->Enable(wxID_UNDO, document->canUndo());
    editMenu->Enable(wxID_REDO, document->canRedo());
    const wxString title = pathText(document->title());
    if (GetTitle() != title) {
        SetTitle(title);
    }
}

void WxCustomFrame::OnOpenDesign(wxCommandEvent&)
{
    designCommands->open();
}

void WxCustomFrame::OnOpenRecent(wxCommandEvent& event)
{
    designCommands->openRecent(static_cast<std::size_t>(event.GetId() - wxID_FILE1));
}

void WxCustomFrame::OnSaveDesign(wxCommandEvent&)
{
    designCommands->save();
}

void WxCustomFrame::OnSaveDesignAs(wxCommandEvent&)
{
    designCommands->saveAs();
}

void WxCustomFrame::OnToggle(wxCommandEvent& event)
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    switch (event.GetId()) {
    case kHideControlPointsId:
        properties->showControlPoints.store(!properties->showControlPoints.load());
        document->changed();
        break;
    case kShowOriginalId:
        properties->showOriginal.store(!properties->showOriginal.load());
        document->changed();
        break;
    case kRotateId:
        rotateEnabled.store(!rotateEnabled.load());
        canvas->requestFrame();
        break;
    default:
        break;
    }
}

void WxCustomFrame::OnSlider(wxCommandEvent& event)
{
    const auto* userData = static_cast<const UserDataObject*>(event.GetEventUserData());
    const SliderBinding& binding = sliderLabels.at(static_cast<size_t>(userData->bindingIndex));
    const wxSlider* slider = sliders.at(static_cast<size_t>(userData->bindingIndex));
    const int32_t position = slider->GetValue();
    const float shown = shownValue(position, binding.kind);

    binding.label->SetLabel(labelText(binding.label->GetLabel().BeforeFirst(':'), shown));

    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    TeapotProperties& record = *properties;
    switch (binding.kind) {
    case BodyRow:
    case HandleRow:
    case SpoutRow:
    case LidRow:
        PartRowSection::rowWidth(record, static_cast<TeapotPart>(binding.kind), binding.row).store(shown);
        break;
    case HeightScale:
        record.heightScale.store(shown);
        coupleSpoutMoveToHeight(record, record.heightScale.load());
        break;
    case HandleScale:
        record.handleExtraScale.store(shown);
        break;
    case SpoutScale:
        record.spoutExtraScale.store(shown);
        break;
    case HandleMoveBase:
        record.handleMoveBase.store(position);
        break;
    case HandleMoveTop:
        record.handleMoveTop.store(position);
        break;
    case SpoutMove:
        record.spoutMove.store(position);
        if (!spoutMoveFullRange) {
            savedSpoutMove = position;
        }
        break;
    default:
        break;
    }
    document->changed();
    // A key press is a step of its own; a drag goes on until the thumb is let go.
    if (!wxGetMouseState().LeftIsDown()) {
        endStep();
    }
}

void WxCustomFrame::coupleSpoutMoveToHeight(TeapotProperties& record, float height)
{
    std::atomic<int32_t>& spoutMove = record.spoutMove;
    if (height < kFullHeight) {
        if (spoutMoveFullRange) {
            savedSpoutMove = spoutMove.load();
            spoutMoveFullRange = false;
        }
        if (spoutMove.load() > kShortSpoutMoveLimit) {
            spoutMove.store(kShortSpoutMoveLimit);
            showSpoutMove(spoutMove.load(), kShortSpoutMoveLimit);
        }
    } else if (!spoutMoveFullRange) {
        spoutMove.store(savedSpoutMove);
        showSpoutMove(spoutMove.load(), kFullSpoutMoveLimit);
        spoutMoveFullRange = true;
    }
}

void WxCustomFrame::showSpoutMove(int32_t spoutMove, int32_t maximum)
{
    spoutMoveSlider->SetRange(spoutMoveSlider->GetMin(), maximum);
    spoutMoveSlider->SetValue(spoutMove);
    spoutMoveLabel->SetLabel(labelText("Move", shownValue(spoutMoveSlider->GetValue(), SpoutMove)));
}

void WxCustomFrame::OnCharHook(wxKeyEvent& event)
{
    canvas->noteKeyPress();
    const int key = event.GetKeyCode();
    const bool arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
    // Control with an arrow turns the view, read from the live key state by the drawing panel;
    // no control may take it as well, or turning the view would also edit the shape.
    if (event.ControlDown() && arrow) {
        return;
    }
    event.Skip();
}

void WxCustomFrame::addExportImageItem()
{
    fileMenu->Append(kExportImageId, wxString::FromUTF8("Export &Image\u2026\tCtrl+Shift+E"),
                     "Writes the view as a PNG image");
    Bind(wxEVT_MENU, &WxCustomFrame::OnExportImage, this, kExportImageId);
}

void WxCustomFrame::addViewMenu()
{
    auto* viewMenu = new wxMenu;
    // Home in the drawing does the same; as a menu accelerator it would take Home from the sliders.
    viewMenu->Append(kResetViewId, "&Reset View", "Back to the start view");
    viewMenu->Append(kReportId, "Re&port\tCtrl+R", "The console lines of the last rebuild");
    surfaceMenu = std::make_unique<SurfaceMenu>(*this, *viewMenu);
    menuBar->Append(viewMenu, "&View");
    Bind(wxEVT_MENU, &WxCustomFrame::OnResetView, this, kResetViewId);
    Bind(wxEVT_MENU, &WxCustomFrame::OnReport, this, kReportId);
}

void WxCustomFrame::OnSliderWheel(wxMouseEvent& event)
{
    // Not skipped: the slider never sees the wheel, so scrolling the panel cannot edit the shape.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        return;
    }
    wheelRemainder += event.GetWheelRotation();
    const int notches = wheelRemainder / event.GetWheelDelta();
    wheelRemainder %= event.GetWheelDelta();
    int x = 0;
    int y = 0;
    controlPanel->GetViewStart(&x, &y);
    controlPanel->Scroll(x, std::max(0, y - notches * kWheelScrollUnits));
}

void WxCustomFrame::OnResetView(wxCommandEvent&)
{
    canvas->resetView();
}

void WxCustomFrame::OnReport(wxCommandEvent&)
{
    if (report == nullptr) {
        report = new ReportWindow(this);
    }
    report->showRebuild(*wxGetApp().renderer);
    report->present();
}

void WxCustomFrame::showRebuildLines()
{
    surfaceMenu->followRebuild();
    // A hidden report is brought up to date when it is shown again.
    if (report != nullptr && report->IsShown()) {
        report->showRebuild(*wxGetApp().renderer);
    }
}

void WxCustomFrame::OnExportImage(wxCommandEvent&)
{
    exportCommands->exportImage();
}
