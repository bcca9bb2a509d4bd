#pragma once

#include "app/DensityControl.h"
#include "app/ExportSettings.h"
#include "app/SolidControl.h"

// The header leans on the events without including them.
#include <wx/event.h>
#include <wx/filedlgcustomize.h>

struct ExportFormat;

// The Export As dialog's own row below the file chooser: the mesh density beside the solid, its
// height, and filled or a vessel with its wall and clearance, offered as the settings have them, the
// solid as their format allows. The file dialog builds the row through this hook
// (wxFileDialog::SetCustomizeHook) and hands it back the person's choice when accepted.
class ExportOptionsControl : public wxFileDialogCustomizeHook {
public:
    explicit ExportOptionsControl(const ExportSettings& offered);

    void AddCustomControls(wxFileDialogCustomize& customizer) override;
    void TransferDataFromCustomControls() override;

    // The format chosen in the dialog, null for none, decides whether a solid is offered.
    void offerFor(const ExportFormat* format);

    // The settings offered, with the row's density and solid options once the dialog was accepted.
    const ExportSettings& settings() const { return chosen; }

private:
    DensityControl density;
    SolidControl solid;
    ExportSettings chosen;
};
