#include "app/WxCustomFrame.h"

#include "app/DesignCommands.h"
#include "app/ExportCommands.h"
#include "app/NewTeapotDialog.h"
#include "app/OverlayMenu.h"
#include "app/PathText.h"
#include "app/RecoveryCommands.h"
#include "app/ReportWindow.h"
#include "app/SurfaceMenu.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "edit/DesignEditor.h"
#include "model/DesignDocument.h"
#include "model/TeapotProperties.h"

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

namespace {

constexpr int kPanelBorder = 5;

} // namespace

WxCustomFrame::WxCustomFrame(const wxString& title)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(kWidth, kHeight), wxDEFAULT_FRAME_STYLE, "frame")
{
    document = std::make_unique<DesignDocument>(*TeapotProperties::instance());
    // A whole new design settles once the event that brought it is handled: the control that
    // asked may be among those the new rows replace.
    editor = std::make_unique<DesignEditor>(*document, [this](std::function<void()> task) { CallAfter(task); });
    // The one configuration of the program, $XDG_CONFIG_HOME/kettlewright.conf: the commands keep
    // what they remember in it.
    wxConfigBase& config = *wxConfigBase::Get();
    designCommands = std::make_unique<DesignCommands>(this, *editor, *document, config);
    addMenus();
    // Names the row of the control net under the cursor in the view.
    CreateStatusBar();

    const wxSize client = GetClientSize();
    controlPanel = new ControlPanel(this, wxSize(client.x / 3, client.y), *editor);
    buildControls();
    const int canvasX = controlPanel->GetPosition().x + controlPanel->GetSize().x;
    canvas = new WxCustomCanvas(this, wxPoint(canvasX, wxDefaultCoord),
                                wxSize(client.x - controlPanel->GetSize().x, client.y), "VulkanCanvasName");
    mainSizer = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(controlPanel, 1, wxEXPAND | wxALL, kPanelBorder);
    mainSizer->Add(canvas, 0, wxEXPAND | wxALL, kPanelBorder);
    SetSizer(mainSizer);
    exportCommands = std::make_unique<ExportCommands>(this, *canvas, *document, config);
    surfaceMenu->showIn(*canvas);
    overlayMenu->showIn(*canvas);
    bindMenus();

    canvas->FitInside();
    FitInside();
    Centre(wxBOTH);
    canvas->SetFocus();

    listenToTheDesign();
    recovery = std::make_unique<RecoveryCommands>(this, *editor, *document);
    // A design named on the command line is shown as written, like one opened later.
    const std::string& startDesign = wxGetApp().designPath;
    document->start(startDesign);
    if (!startDesign.empty()) {
        designCommands->remember(startDesign);
    }
    // Once the window shows: a design left by a program that ended abnormally may be recovered.
    CallAfter([this] { recovery->offerLeftOvers(); });
}

WxCustomFrame::~WxCustomFrame() = default;

void WxCustomFrame::addMenus()
{
    menuBar = new wxMenuBar;
    fileMenu = new wxMenu;
    fileMenu->Append(wxID_NEW);
    fileMenu->Append(wxID_SAVE);
    designCommands->addItems(*fileMenu);
    exportAsId = NewControlId();
    fileMenu->Append(exportAsId, "&Export As...\tCtrl+E", "Write the teapot to a file in a format of your choice");
    fileMenu->Append(kExportImageId, wxString::FromUTF8("Export &Image\u2026\tCtrl+Shift+E"),
                     "Writes the view as a PNG image");
    fileMenu->AppendSeparator();
    fileMenu->Append(wxID_EXIT);
    menuBar->Append(fileMenu, "&File");

    editMenu = new wxMenu;
    editMenu->Append(wxID_UNDO, "&Undo\tCtrl+Z");
    editMenu->Append(wxID_REDO, "&Redo\tCtrl+Shift+Z")->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y'));
    menuBar->Append(editMenu, "&Edit");

    auto* viewMenu = new wxMenu;
    // Home in the drawing does the same; as a menu accelerator it would take Home from the sliders.
    viewMenu->Append(kResetViewId, "&Reset View", "Back to the start view");
    viewMenu->Append(kReportId, "Re&port\tCtrl+R", "The console lines of the last rebuild");
    surfaceMenu = std::make_unique<SurfaceMenu>(*this, *viewMenu);
    overlayMenu = std::make_unique<OverlayMenu>(*this, *viewMenu);
    viewMenu->AppendCheckItem(kCurvatureProbeId, "Curvature Pro&be\tCtrl+7",
                              "The curvature of the surface under the pointer, in the status bar");
    menuBar->Append(viewMenu, "&View");
    SetMenuBar(menuBar);
}

void WxCustomFrame::bindMenus()
{
    Bind(wxEVT_SIZE, &WxCustomFrame::OnSize, this);
    Bind(wxEVT_MENU, &WxCustomFrame::OnExit, this, wxID_EXIT);
    Bind(wxEVT_MENU, &WxCustomFrame::OnNewTeapot, this, wxID_NEW);
    Bind(wxEVT_MENU, &WxCustomFrame::OnSave, this, wxID_SAVE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { exportCommands->exportAs(); }, exportAsId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { exportCommands->exportImage(); }, kExportImageId);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { editor->undo(); }, wxID_UNDO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { editor->redo(); }, wxID_REDO);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { canvas->controller->resetView(); }, kResetViewId);
    Bind(wxEVT_MENU, &WxCustomFrame::OnReport, this, kReportId);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { canvas->controller->probeCurvature(event.IsChecked()); },
         kCurvatureProbeId);
    Bind(wxEVT_CLOSE_WINDOW, &WxCustomFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &WxCustomFrame::OnCharHook, this);
    // The control panel's buttons send their command events up to the window.
    Bind(wxEVT_BUTTON, &WxCustomFrame::OnResetValues, this, kResetValuesId);
    Bind(wxEVT_TOGGLEBUTTON, &WxCustomFrame::OnToggle, this, kHideControlPointsId, kRotateId);
    // The view turns with Control and the arrows while the drawing has the focus; a click gives it back.
    canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        canvas->SetFocus();
        event.Skip();
    });
}

void WxCustomFrame::listenToTheDesign()
{
    editor->onDesignChanged([this] { canvas->markShapeChanged(); });
    editor->onUndoStateChanged([this] { showEditState(); });
    editor->onValueChanged([this](SliderKind kind, int32_t row) { controlPanel->showValue(kind, row); });
    editor->onRowsChanged([this] { rebuildControls(); });
    // The view's handles are the panel's rows.
    editor->onRowsChanged([this] { canvas->controller->showRows(); });
    canvas->controller->shapeWith(*editor);
}

void WxCustomFrame::buildControls()
{
    controlPanel->build(rotateEnabled);
}

wxSlider* WxCustomFrame::addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position,
                                      int32_t minimum, int32_t maximum, int32_t divisor)
{
    return controlPanel->addSliderRow(stem, kind, row, position, minimum, maximum, divisor);
}

void WxCustomFrame::rebuildControls()
{
    controlPanel->rebuild(rotateEnabled);
    // The rebuilt panel starts the spout's coupling to the height afresh, from the record as it is.
    editor->restartCoupling();
}

void WxCustomFrame::replaceRecord(const TeapotProperties& record)
{
    editor->replaceDesign(record);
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

void WxCustomFrame::OnSave(wxCommandEvent&)
{
    exportCommands->save();
}

void WxCustomFrame::OnResetValues(wxCommandEvent&)
{
    editor->resetValues();
}

void WxCustomFrame::OnToggle(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kHideControlPointsId:
        editor->toggleShowControlPoints();
        break;
    case kShowOriginalId:
        editor->toggleShowOriginal();
        break;
    default:
        rotateEnabled = !rotateEnabled;
        canvas->requestFrame();
        break;
    }
}

void WxCustomFrame::OnSlider(wxCommandEvent& event)
{
    controlPanel->OnSlider(event);
}

void WxCustomFrame::showEditState()
{
    editMenu->Enable(wxID_UNDO, editor->canUndo());
    editMenu->Enable(wxID_REDO, editor->canRedo());
    const wxString title = pathText(document->title());
    if (GetTitle() != title) {
        SetTitle(title);
    }
}

void WxCustomFrame::OnCharHook(wxKeyEvent& event)
{
    canvas->controller->noteKeyPress();
    const int key = event.GetKeyCode();
    const bool arrow = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN;
    // Control with an arrow turns the view, read from the live key state by the drawing panel;
    // no control may take it as well, or turning the view would also edit the shape.
    if (event.ControlDown() && arrow) {
        return;
    }
    event.Skip();
}

void WxCustomFrame::OnReport(wxCommandEvent&)
{
    if (report == nullptr) {
        report = new ReportWindow(this);
    }
    report->showRebuild(wxGetApp().generation);
    report->present();
}

void WxCustomFrame::showRebuildLines()
{
    surfaceMenu->followRebuild();
    overlayMenu->followRebuild();
    // A hidden report is brought up to date when it is shown again.
    if (report != nullptr && report->IsShown()) {
        report->showRebuild(wxGetApp().generation);
    }
}
