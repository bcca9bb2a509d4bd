#pragma once

#include "export/SolidOptions.h"

#include <wx/string.h>

#include <cstdint>

struct ExportFormat;
class wxConfigBase;

// The options of File, Export As as one value: the folder, the format, the mesh density and the solid
// with its height, filled or a vessel with its wall and lid clearance. They are kept in a configuration once a file was written with them, so that the
// next dialog, also in the next run, offers them again.
struct ExportSettings {
    static constexpr const char* kFolderKey = "/Export/Folder";
    static constexpr const char* kFormatKey = "/Export/Format"; // the format's extension
    static constexpr const char* kSolidKey = "/Export/Solid";
    static constexpr const char* kHeightKey = "/Export/HeightMm";
    static constexpr const char* kVesselKey = "/Export/Vessel";
    static constexpr const char* kWallKey = "/Export/WallMm";
    static constexpr const char* kClearanceKey = "/Export/ClearanceMm";

    wxString folder;
    const ExportFormat* format;
    uint32_t density; // samples along each patch edge of a mesh; not kept: each run offers the view's
    bool solid;       // as checked where the format leaves the choice
    double heightMm;  // of the solid
    bool vessel = false; // the solid as a hollow pot and its lid, else filled
    double wallMm = SolidOptions::kDefaultWallMm;
    double clearanceMm = SolidOptions::kDefaultClearanceMm;

    // As `config` keeps them. What it lacks, or holds stale or foreign, is the default: the working
    // folder, COLLADA, no solid, 100 mm, filled, and the vessel's default wall and clearance (a wall
    // or clearance out of range for the height read is stale too).
    static ExportSettings read(const wxConfigBase& config);
    // Keeps all but the density.
    void write(wxConfigBase& config) const;

    // What the solid exporter is asked for.
    SolidOptions solidOptions() const;
};
