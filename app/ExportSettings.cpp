#include "app/ExportSettings.h"

#include "export/ExportFormat.h"
#include "export/SolidExporter.h"
#include "model/Tessellation.h"

#include <wx/config.h>
#include <wx/filefn.h>

#include <string>

namespace {

wxString folderIn(const wxConfigBase& config)
{
    const wxString folder = config.Read(ExportSettings::kFolderKey, wxString());
    return !folder.empty() && wxDirExists(folder) ? folder : wxGetCwd();
}

const ExportFormat* formatIn(const wxConfigBase& config)
{
    const wxString extension = config.Read(ExportSettings::kFormatKey, wxString());
    const ExportFormat* format = ExportFormat::forPath(std::string("x.") + extension.utf8_string());
    return format != nullptr ? format : ExportFormat::begin();
}

double heightIn(const wxConfigBase& config)
{
    const double height = config.ReadDouble(ExportSettings::kHeightKey, SolidExporter::kDefaultHeightMm);
    const bool inRange = height >= SolidExporter::kMinHeightMm && height <= SolidExporter::kMaxHeightMm;
    return inRange ? height : SolidExporter::kDefaultHeightMm;
}

} // namespace

ExportSettings ExportSettings::read(const wxConfigBase& config)
{
    return {folderIn(config), formatIn(config), kGridSize, config.ReadBool(kSolidKey, false), heightIn(config)};
}

void ExportSettings::write(wxConfigBase& config) const
{
    config.Write(kFolderKey, folder);
    config.Write(kFormatKey, wxString(format->extension));
    config.Write(kSolidKey, solid);
    config.Write(kHeightKey, heightMm);
}
