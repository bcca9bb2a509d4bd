#include "app/WxCustomFrame.h"

#include "app/NewTeapotDialog.h"
#include "app/PartRowSection.h"
#include "app/ReportWindow.h"
#include "app/UserDataObject.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "export/PngExporter.h"
#include "model/TeapotProperties.h"
#include "render/FrameCapture.h"
#include "render/Renderer.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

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

constexpr const char* kExportImageCaption = "Export Image";
constexpr const char* kNotExportedMessage = "Image Not Exported";

constexpr const char* kSaveCaption = "Save";
constexpr const char* kSavedMessage = "Teapot Saved to File: \"Teapot.dae\"";
constexpr const char* kNotSavedMessage = "Teapot Not Saved to File: \"Teapot.dae\"";

struct ToggleSpec {
    int id;
    const char* label;
};
constexpr ToggleSpec kToggles[] = {
    {WxCustomFrame::kHideControlPointsId, "Hide Control Points"},
    {WxCustomFrame::kShowOriginalId, "Show Original"},
    {WxCustomFrame::kRotateId, "Rotate"},
};

// The rows above the part sections. The spout's "Move" row ends at the record's value.
struct FixedRow {
    const char* heading; // shown above the row, or none
    const char* stem;
    SliderKind kind;
    int32_t minimum;
    int32_t maximum;
};
constexpr int32_t kMaximumFromRecord = -1;
constexpr FixedRow kFixedRows[] = {
    {"Teapot Scale:", "Height", HeightScale, 7, 15}, {"Handle Extra:", "Scale", HandleScale, -4, 5},
    {nullptr, "Move Base", HandleMoveBase, 0, 13},   {nullptr, "Move Top", HandleMoveTop, 3, 16},
    {"Spout Extra:", "Scale", SpoutScale, -5, 5},    {nullptr, "Move", SpoutMove, 0, kMaximumFromRecord},
};

// Slider units per shown unit, by SliderKind: rows in millionths, scales in tenths, moves in rows.
constexpr int32_t kRowUnits = static_cast<int32_t>(PartRowSection::kSliderUnitsPerWidth);
constexpr int32_t kDivisors[] = {kRowUnits, kRowUnits, kRowUnits, kRowUnits, 10, 10, 10, 1, 1, 1};

// While "Height" is below 1 the spout attaches no lower than this body row.
constexpr int32_t kShortSpoutMoveLimit = 6;
constexpr int32_t kFullSpoutMoveLimit = 12;
constexpr float kFullHeight = 1.0f;

constexpr TeapotPart kSectionOrder[] = {TeapotPart::Body, TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid};

float shownValue(int32_t position, int32_t kind)
{
    return static_cast<float>(position) / static_cast<float>(kDivisors[kind]);
}

wxString labelText(const wxString& stem, float shown)
{
    return wxString::Format("%s: %f", stem, static_cast<double>(shown));
}

// The slider position of a fixed row's value in the record.
int32_t fixedRowPosition(const TeapotProperties& record, SliderKind kind)
{
    const auto tenths = [](float value) { return static_cast<int32_t>(value * 10.0f); };
    switch (kind) {
    case HeightScale:
        return tenths(record.heightScale.load());
    case HandleScale:
        return tenths(record.handleExtraScale.load());
    case SpoutScale:
        return tenths(record.spoutExtraScale.load());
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
    menuBar = new wxMenuBar;
    fileMenu = new wxMenu;
    fileMenu->Append(wxID_NEW);
    fileMenu->Append(wxID_SAVE);
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT);
    menuBar->Append(fileMenu, "&File");
    addExportImageItem();
    addViewMenu();
    SetMenuBar(menuBar);

    const wxSize client = GetClientSize();
    controlPanel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(client.x / 3, client.y),
                                        wxBORDER_SUNKEN, "panel");
    buildControls();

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
}

WxCustomFrame::~WxCustomFrame() = default;

void WxCustomFrame::buildControls()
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
        // The rotation outlives the controls; its button must not claim the opposite.
        if (spec.id == kRotateId) {
            toggle->SetValue(rotateEnabled.load());
        }
    }

    addFixedRows(*properties);
    addPartSections(*properties);

    controlPanel->SetSizer(panelSizer);
    controlPanel->FitInside();
    controlPanel->SetScrollRate(kScrollStep, kScrollStep);
    // A rebuild keeps the panel's size, so no size event would place the new controls.
    controlPanel->Layout();
}

void WxCustomFrame::addHeading(const wxString& text)
{
    auto* heading = new wxStaticText(controlPanel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    panelSizer->Add(heading, 1, kButtonFlags, kHeadingBorder);
}

void WxCustomFrame::addFixedRows(const TeapotProperties& record)
{
    for (const FixedRow& fixed : kFixedRows) {
        if (fixed.heading != nullptr) {
            addHeading(fixed.heading);
        }
        const int32_t position = fixedRowPosition(record, fixed.kind);
        const int32_t maximum = fixed.maximum == kMaximumFromRecord ? position : fixed.maximum;
        wxSlider* slider =
            addSliderRow(fixed.stem, fixed.kind, 0, position, fixed.minimum, maximum, kDivisors[fixed.kind]);
        if (fixed.kind == SpoutMove) {
            spoutMoveSliderIndex = static_cast<int32_t>(sliders.size()) - 1;
            spoutMoveSlider = slider;
            spoutMoveLabel = sliderLabels.back().label;
            // The slider starts over at its full range from the record, and so does its coupling
            // to the height: nothing remembered from an earlier record may come back.
            savedSpoutMove = position;
            spoutMoveFullRange = true;
        }
    }
}

void WxCustomFrame::addPartSections(TeapotProperties& record)
{
    for (TeapotPart part : kSectionOrder) {
        const std::optional<PartRowSection> section = PartRowSection::make(record, part);
        if (!section) {
            continue;
        }
        if (section->spacerBeforeHeading) {
            panelSizer->Add(-1, kSectionGap, 1);
        }
        addHeading(section->heading);
        for (const PartRowSection::Row& row : section->rows) {
            addSliderRow(row.stem, row.kind, row.row, row.position, row.minimum, row.maximum, kDivisors[row.kind]);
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
    slider->Bind(wxEVT_MOUSEWHEEL, &WxCustomFrame::OnSliderWheel, this);

    auto* rowSizer = new wxBoxSizer(wxHORIZONTAL);
    rowSizer->Add(label, 0, 0, 0);
    rowSizer->Add(slider, 1, wxEXPAND, 0);
    panelSizer->Add(rowSizer, 1, wxEXPAND | wxALL, kRowBorder);
    panelSizer->Add(-1, kRowGap, 1);

    ++nextSliderId;
    return slider;
}

void WxCustomFrame::rebuildControls()
{
    nextSliderId = kFirstSliderId;
    controlPanel->DestroyChildren();
    panelSizer->Clear(false);
    sliders.clear();
    sliderLabels.clear();
    spoutMoveSlider = nullptr;
    spoutMoveLabel = nullptr;
    buildControls();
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
    Close(true);
}

void WxCustomFrame::OnNewTeapot(wxCommandEvent&)
{
    // The dialog and its record live for this modal run only; OK hands the record on itself.
    NewTeapotDialog dialog;
    dialog.ShowModal();
}

// The confirmation only follows a file that was written; a failure says why, and the previous
// file is still there.
void WxCustomFrame::OnSave(wxCommandEvent&)
{
    try {
        wxGetApp().renderer->exportCollada();
    } catch (const std::runtime_error& failure) {
        wxMessageDialog report(nullptr, kNotSavedMessage, kSaveCaption, wxOK | wxICON_ERROR);
        report.SetExtendedMessage(failure.what());
        report.ShowModal();
        return;
    }
    wxMessageDialog(nullptr, kSavedMessage, kSaveCaption, wxOK).ShowModal();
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

void WxCustomFrame::replaceRecord(const TeapotProperties& record)
{
    TeapotProperties::instance()->copyFrom(record);
    // The clicked button may be among the controls the rebuild destroys, so it runs after this click.
    // The mesh follows only then: building the sections can still write widths into the record.
    // The rebuild also starts the spout's "Move" coupling afresh from the new record.
    CallAfter([this] {
        rebuildControls();
        canvas->markShapeChanged();
    });
}

void WxCustomFrame::OnToggle(wxCommandEvent& event)
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    switch (event.GetId()) {
    case kHideControlPointsId:
        properties->showControlPoints.store(!properties->showControlPoints.load());
        canvas->markShapeChanged();
        break;
    case kShowOriginalId:
        properties->showOriginal.store(!properties->showOriginal.load());
        canvas->markShapeChanged();
        break;
    case kRotateId:
        rotateEnabled.store(!rotateEnabled.load());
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
    canvas->markShapeChanged();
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
    // After Save, before the separator that sets Exit apart.
    const size_t separator = fileMenu->GetMenuItemCount() - 2;
    fileMenu->Insert(separator, kExportImageId, wxString::FromUTF8("Export &Image\u2026\tCtrl+Shift+E"),
                     "Writes the view as a PNG image");
    Bind(wxEVT_MENU, &WxCustomFrame::OnExportImage, this, kExportImageId);
}

void WxCustomFrame::addViewMenu()
{
    auto* viewMenu = new wxMenu;
    // Home in the drawing does the same; as a menu accelerator it would take Home from the sliders.
    viewMenu->Append(kResetViewId, "&Reset View", "Back to the start view");
    viewMenu->Append(kReportId, "Re&port\tCtrl+R", "The console lines of the last rebuild");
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
    report->showLines(wxGetApp().renderer->generationLines);
    report->present();
}

void WxCustomFrame::showRebuildLines()
{
    // A hidden report is brought up to date when it is shown again.
    if (report != nullptr && report->IsShown()) {
        report->showLines(wxGetApp().renderer->generationLines);
    }
}

void WxCustomFrame::OnExportImage(wxCommandEvent&)
{
    wxFileDialog chooser(this, kExportImageCaption, "", "Teapot.png", "PNG images (*.png)|*.png",
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chooser.ShowModal() != wxID_OK) {
        return;
    }
    wxFileName path(chooser.GetPath());
    if (!path.HasExt()) {
        path.SetExt("png");
    }
    try {
        exportImage(path.GetFullPath());
    } catch (const std::runtime_error& failure) {
        wxMessageDialog box(this, kNotExportedMessage, kExportImageCaption, wxOK | wxICON_ERROR);
        box.SetExtendedMessage(wxString::FromUTF8(failure.what()));
        box.ShowModal();
    }
}

void WxCustomFrame::exportImage(const wxString& path)
{
    // The frame drawn now is copied on its way to the screen: the file holds what the view shows.
    FrameCapture& capture = *wxGetApp().renderer->capture;
    capture.request();
    canvas->drawFrame();
    if (!capture.ready()) {
        capture.cancel();
        throw std::runtime_error("the view could not be drawn");
    }
    const FrameImage image = capture.take();
    PngExporter::write(path.utf8_string(), image.width, image.height, image.rgba);
}
