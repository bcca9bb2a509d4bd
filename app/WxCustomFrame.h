#pragma once

#include "app/ControlPanel.h"
#include "app/DesignCommands.h"
#include "edit/SliderKind.h"

#include <wx/frame.h>

#include <cstdint>
#include <memory>

struct TeapotProperties;
class DesignDocument;
class DesignEditor;
class ExportCommands;
class RecoveryCommands;
class ReportWindow;
class OverlayMenu;
class SurfaceMenu;
class WxCustomCanvas;
class wxBoxSizer;
class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxMenu;
class wxMenuBar;
class wxSizeEvent;
class wxSlider;

// The main window: its menus, the control panel on the left third and the drawing panel. It wires
// them to the design's editor and the commands; the edits themselves are the editor's.
class WxCustomFrame : public wxFrame {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 600;
    static constexpr int32_t kFirstSliderId = ControlPanel::kFirstSliderId;
    static constexpr int kResetValuesId = ControlPanel::kResetValuesId;
    static constexpr int kHideControlPointsId = ControlPanel::kHideControlPointsId;
    static constexpr int kShowOriginalId = ControlPanel::kShowOriginalId;
    static constexpr int kRotateId = ControlPanel::kRotateId;
    static constexpr int kResetViewId = 6201;
    static constexpr int kReportId = 6202;
    static constexpr int kExportImageId = 6203;
    static constexpr int kCurvatureProbeId = 6205;
    static constexpr int kSaveDesignId = DesignCommands::kSaveDesignId;

    explicit WxCustomFrame(const wxString& title);
    ~WxCustomFrame() override;

    void buildControls();
    wxSlider* addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position, int32_t minimum,
                           int32_t maximum, int32_t divisor);
    void rebuildControls();
    // The record becomes the teapot's whole record (the New Teapot dialog's OK).
    void replaceRecord(const TeapotProperties& record);

    void OnSize(wxSizeEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnNewTeapot(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnResetValues(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnReport(wxCommandEvent& event);

    // The report window, if open, the curvature legend and the overlays follow the rebuild that just ran.
    void showRebuildLines();

    wxBoxSizer* mainSizer = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxMenu* fileMenu = nullptr;
    wxMenu* editMenu = nullptr;
    int exportAsId = wxID_ANY;
    WxCustomCanvas* canvas = nullptr;
    ControlPanel* controlPanel = nullptr;
    bool rotateEnabled = false;
    // The design, its editor and its file; the commands that work on them.
    std::unique_ptr<DesignDocument> document;
    std::unique_ptr<DesignEditor> editor;
    std::unique_ptr<DesignCommands> designCommands;
    std::unique_ptr<ExportCommands> exportCommands;
    std::unique_ptr<RecoveryCommands> recovery;
    std::unique_ptr<SurfaceMenu> surfaceMenu;
    std::unique_ptr<OverlayMenu> overlayMenu;
    ReportWindow* report = nullptr;

private:
    void addMenus();
    void bindMenus();
    void listenToTheDesign();
    void showEditState();
    void OnCharHook(wxKeyEvent& event);
};
