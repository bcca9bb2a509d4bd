#include "app/ExportCommands.h"

#include "app/ExportAsDialog.h"
#include "app/ReplaceQuestion.h"
#include "app/SolidExportProgress.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "export/FiniteMesh.h"
#include "export/PngExporter.h"
#include "export/TeapotExporter.h"
#include "model/DesignDocument.h"
#include "model/TeapotMeshGenerator.h"
#include "render/FrameCapture.h"
#include "render/Renderer.h"
#include "render/VulkanBuffers.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kSaveCaption = "Save";
constexpr const char* kSavedMessage = "Teapot Saved to File: \"Teapot.dae\"";
constexpr const char* kNotSavedMessage = "Teapot Not Saved to File: \"Teapot.dae\"";
constexpr const char* kNotExportedMessage = "Image Not Exported";
constexpr const char* kImageName = "Teapot.png";
constexpr const char* kImageFilter = "PNG images (*.png)|*.png";
constexpr const char* kImageExtension = "png";
// Below the confirmation of a vessel's export: what the pot holds, where the status bar's hover texts
// cannot overwrite it.
constexpr const char* kCapacityNote = "Capacity: %ld ml, filled to %.1f mm";

} // namespace

ExportCommands::ExportCommands(wxWindow* parent, WxCustomCanvas& drawing, const DesignDocument& document,
                               wxConfigBase& config)
    : parent(parent), drawing(drawing), document(document), config(config)
{
}

// The confirmation only follows a file that was written; a failure says why, and the previous
// file is still there.
void ExportCommands::save()
{
    try {
        wxGetApp().renderer->exportCollada();
    } catch (const std::runtime_error& failure) {
        wxMessageDialog report(nullptr, kNotSavedMessage, kSaveCaption, wxOK | wxICON_ERROR);
        report.SetExtendedMessage(wxString::FromUTF8(failure.what()));
        report.ShowModal();
        return;
    }
    wxMessageDialog(nullptr, kSavedMessage, kSaveCaption, wxOK).ShowModal();
}

void ExportCommands::exportAs()
{
    ExportAsDialog::run(parent, config, [this](const ExportAsDialog::Choice& choice) {
        const ExportSettings& settings = choice.settings;
        if (settings.solid) {
            return exportSolid(settings, choice.path);
        }
        TeapotExporter::exportDesign(document.record(), *settings.format, settings.density, choice.path);
        return wxString();
    });
}

// Options out of range are refused with their range before any work starts.
wxString ExportCommands::exportSolid(const ExportSettings& settings, const std::string& path)
{
    const SolidOptions options = settings.solidOptions();
    const std::string fault = options.fault();
    if (!fault.empty()) {
        throw std::runtime_error(fault);
    }
    const SolidExporter::Result made =
        SolidExportProgress::run(parent, constructPatchPoints(document.record()), *settings.format, options, path);
    if (options.kind != SolidOptions::Kind::Vessel) {
        return wxString();
    }
    return wxString::Format(kCapacityNote, std::lround(made.capacityMl), made.fillHeightMm);
}

void ExportCommands::exportImage()
{
    wxFileDialog chooser(parent, kImageTitle, "", kImageName, kImageFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (chooser.ShowModal() != wxID_OK) {
        return;
    }
    wxFileName path(chooser.GetPath());
    if (!path.HasExt()) {
        path.SetExt(kImageExtension);
    }
    if (!ReplaceQuestion::mayReplace(parent, kImageTitle, path.GetFullPath(), chooser.GetPath())) {
        return;
    }
    try {
        exportImageTo(path.GetFullPath());
    } catch (const std::runtime_error& failure) {
        wxMessageDialog box(parent, kNotExportedMessage, kImageTitle, wxOK | wxICON_ERROR);
        box.SetExtendedMessage(wxString::FromUTF8(failure.what()));
        box.ShowModal();
    }
}

void ExportCommands::exportImageTo(const wxString& path)
{
    Renderer& renderer = *wxGetApp().renderer;
    // The frame drawn now is copied on its way to the screen: the file holds what the view shows,
    // and a still frame of the full mesh, rebuilt first if the design changed since the last one.
    FrameCapture& capture = *renderer.capture;
    capture.request();
    drawing.drawFrame(0.0f, TurnDirection::NoTurn, false);
    if (!capture.ready()) {
        capture.cancel();
        throw std::runtime_error("the view could not be drawn");
    }
    const FrameImage image = capture.take();
    FiniteMesh::require(renderer.buffers->vertexLists[kSurfaceList]);
    PngExporter::write(path.utf8_string(), image.width, image.height, image.rgba);
}
