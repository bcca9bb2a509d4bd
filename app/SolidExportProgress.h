#pragma once

#include "export/SolidExporter.h"
#include "model/Vertex.h"

#include <string>
#include <vector>

class wxWindow;

// Writes the solid, filled or the vessel, away from the toolkit's thread, behind a progress dialog whose Cancel breaks
// OpenCASCADE's algorithms off where they are: the window keeps drawing, and a cancelled export
// leaves no file.
class SolidExportProgress {
public:
    static constexpr const char* kTitle = "Exporting the Solid";

    // What the exporter made. Throws std::runtime_error with the reason when the solid or its file
    // could not be made, ExportCancelled when the person cancelled.
    static SolidExporter::Result run(wxWindow* parent, const std::vector<Vertex>& patchPoints,
                                     const ExportFormat& format, const SolidOptions& options, const std::string& path);
};
