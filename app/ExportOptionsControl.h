#pragma once

#include "app/ExportAsDialog.h"

#include <wx/panel.h>

class DensityControl;
class SolidControl;
class wxUpdateUIEvent;

// The Export As dialog's own row below the file chooser: the mesh density beside the solid and
// its height, these two as last exported.
class ExportOptionsControl : public wxPanel {
public:
    ExportOptionsControl(wxWindow* parent, const ExportAsDialog::Options& offered);

    ExportAsDialog::Options options() const;

    // Made for the file dialog, which owns it (wxFileDialog::SetExtraControlCreator), with the
    // options the program's configuration remembers.
    static wxWindow* create(wxWindow* parent);

private:
    // The file dialog's filter decides whether a solid is offered.
    void OnUpdateUI(wxUpdateUIEvent& event);

    DensityControl* density;
    SolidControl* solid;
};
