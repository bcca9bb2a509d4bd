#pragma once

#include "model/Vertex.h"

#include <string>
#include <vector>

struct ExportFormat;
class wxWindow;

// Writes the solid away from the toolkit's thread, behind a progress dialog whose Cancel breaks
// OpenCASCADE's algorithms off where they are: the window keeps drawing, and a cancelled export
// leaves no file.
class SolidExportProgress {
public:
    static constexpr const char* kTitle = "Exporting the Solid";

    // Throws std::runtime_error with the reason when the solid or its file could not be made,
    // ExportCancelled when the person cancelled.
    static void run(wxWindow* parent, const std::vector<Vertex>& patchPoints, const ExportFormat& format,
                    double heightMm, const std::string& path);
};
