#pragma once

#include <wx/string.h>

#include <cstdint>

struct ExportFormat;
class wxConfigBase;

// The options of File, Export As as one value: the folder, the format, the mesh density and the solid
// with its height. They are kept in a configuration once a file was written with them, so that the
// next dialog, also in the next run, offers them again.
struct ExportSettings {
    static constexpr const char* kFolderKey = "/Export/Folder";
    static constexpr const char* kFormatKey = "/Export/Format"; // the format's extension
    static constexpr const char* kSolidKey = "/Export/Solid";
    static constexpr const char* kHeightKey = "/Export/HeightMm";

    wxString folder;
    const ExportFormat* format;
    uint32_t density; // samples along each patch edge of a mesh; not kept: each run offers the view's
    bool solid;       // as checked where the format leaves the choice
    double heightMm;  // of the solid

    // As `config` keeps them. What it lacks, or holds stale or foreign, is the default: the working
    // folder, COLLADA, no solid and 100 mm.
    static ExportSettings read(const wxConfigBase& config);
    // Keeps all but the density.
    void write(wxConfigBase& config) const;
};
