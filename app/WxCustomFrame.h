#pragma once

#include "app/SliderBinding.h"
#include "app/SliderKind.h"

#include <wx/frame.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TeapotProperties;
class DesignCommands;
class DesignDocument;
class ExportCommands;
class RecoveryCommands;
class ReportWindow;
class SurfaceMenu;
class WxCustomCanvas;
class wxBoxSizer;
class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxMenu;
class wxMenuBar;
class wxScrolledWindow;
class wxSizeEvent;
class wxSlider;
class wxStaticText;

// The main window: the File menu, the control panel on the left third and the drawing panel.
class WxCustomFrame : public wxFrame {
public:
    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 600;
    static constexpr int32_t kFirstSliderId = 6014;
    static constexpr int kResetValuesId = 6002;
    static constexpr int kHideControlPointsId = 6003;
    static constexpr int kShowOriginalId = 6004;
    static constexpr int kRotateId = 6005;
    static constexpr int kResetViewId = 6201;
    static constexpr int kReportId = 6202;
    static constexpr int kExportImageId = 6203;
    static constexpr int kSaveDesignId = 6204;

    explicit WxCustomFrame(const wxString& title);
    ~WxCustomFrame() override;

    // Widths a C2 section fixes are stored into the record unless the record is kept as it is.
    void buildControls(bool storeFixedWidths = true);
    wxSlider* addSliderRow(const wxString& stem, SliderKind kind, int32_t row, int32_t position, int32_t minimum,
                           int32_t maximum, int32_t divisor);
    void rebuildControls(bool storeFixedWidths = true);
    // Makes the record the teapot's whole record; the panel is rebuilt for its classes and modes
    // once the current event is handled, and only then is the shape marked for the next frame and
    // the change kept as one step to undo.
    void replaceRecord(const TeapotProperties& record, bool storeFixedWidths = true);

    // Ends the current step at the record as it is; the panel's drag or key press is complete.
    void endStep();
    void undo();
    void redo();
    // The panel is laid out again as it was for the history's current step, then shows the record.
    void showRestoredRecord();

    void OnSize(wxSizeEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnNewTeapot(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnExportAs(wxCommandEvent& event);
    void OnResetValues(wxCommandEvent& event);
    void OnToggle(wxCommandEvent& event);
    void OnSlider(wxCommandEvent& event);
    void OnOpenDesign(wxCommandEvent& event);
    void OnOpenRecent(wxCommandEvent& event);
    void OnSaveDesign(wxCommandEvent& event);
    void OnSaveDesignAs(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSliderWheel(wxMouseEvent& event);
    void OnResetView(wxCommandEvent& event);
    void OnReport(wxCommandEvent& event);
    void OnExportImage(wxCommandEvent& event);

    // The report window, if open, and the curvature legend follow the rebuild that just ran.
    void showRebuildLines();

    wxBoxSizer* mainSizer = nullptr;
    wxBoxSizer* panelSizer = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxMenu* fileMenu = nullptr;
    int exportAsId = wxID_ANY;
    WxCustomCanvas* canvas = nullptr;
    wxScrolledWindow* controlPanel = nullptr;
    std::vector<SliderBinding> sliderLabels;
    std::vector<wxSlider*> sliders;
    int32_t nextSliderId = kFirstSliderId;
    std::atomic<bool> rotateEnabled {false};
    int32_t spoutMoveSliderIndex = 0;
    wxSlider* spoutMoveSlider = nullptr;
    wxStaticText* spoutMoveLabel = nullptr;
    int32_t savedSpoutMove = 0;
    bool spoutMoveFullRange = true;
    wxMenu* editMenu = nullptr;
    // The record as it was when the panel was last built: the slider ranges follow its widths.
    std::unique_ptr<TeapotProperties> panelLayout;
    // The design, its history and its file; the commands that work on them.
    std::unique_ptr<DesignDocument> document;
    std::unique_ptr<DesignCommands> designCommands;
    std::unique_ptr<ExportCommands> exportCommands;
    std::unique_ptr<RecoveryCommands> recovery;

    ReportWindow* report = nullptr;
    std::unique_ptr<SurfaceMenu> surfaceMenu;

private:
    void addExportAsItem();
    void addDesignItems();
    void addEditMenu();
    void showEditState();
    void showRecordInPanel(TeapotProperties& record);
    bool toggleState(int id, const TeapotProperties& record) const;
    void addExportImageItem();
    void addViewMenu();
    void addHeading(const wxString& text);
    void addFixedRows(TeapotProperties& record);
    void addPartSections(TeapotProperties& record, bool storeFixedWidths);
    void coupleSpoutMoveToHeight(TeapotProperties& record, float height);
    void showSpoutMove(int32_t spoutMove, int32_t maximum);
    void OnCharHook(wxKeyEvent& event);

    // Wheel rotation over the sliders not yet turned into scrolling.
    int wheelRemainder = 0;
};
