/*
 * Turns configuration entries into a complete set of export options and back. Reading checks the
 * entries separately, so a stale one falls back to its default while the others survive. The
 * height is settled before the wall and clearance, which are judged against it.
 */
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
    // forPath takes a path, so the extension gets a dummy name in front: "dae" is looked up as
    // "x.dae".
    const ExportFormat* format = ExportFormat::forPath(std::string("x.") + extension.utf8_string());
    return format != nullptr ? format : ExportFormat::begin();
}

double heightIn(const wxConfigBase& config)
{
    const double height = config.ReadDouble(ExportSettings::kHeightKey, SolidExporter::kDefaultHeightMm);
    // A NaN fails these comparisons and so ends as the default too.
    const bool inRange = height >= SolidExporter::kMinHeightMm && height <= SolidExporter::kMaxHeightMm;
    return inRange ? height : SolidExporter::kDefaultHeightMm;
}

// The wall, then the clearance, as kept where the vessel at `settings`' height takes it.
void vesselIn(const wxConfigBase& config, ExportSettings& settings)
{
    settings.vessel = config.ReadBool(ExportSettings::kVesselKey, false);
    const SolidOptions defaults = settings.solidOptions();
    SolidOptions kept = defaults;
    // Checked as a vessel even when the filled solid was kept, because the wall and clearance are
    // read in either case.
    kept.kind = SolidOptions::Kind::Vessel;
    kept.wallMm = config.ReadDouble(ExportSettings::kWallKey, defaults.wallMm);
    if (!kept.fault().empty()) {
        kept.wallMm = defaults.wallMm;
    }
    // Tried only once the wall is settled, so a fault found here is put down to the clearance
    // alone.
    kept.clearanceMm = config.ReadDouble(ExportSettings::kClearanceKey, defaults.clearanceMm);
    if (!kept.fault().empty()) {
        kept.clearanceMm = defaults.clearanceMm;
    }
    settings.wallMm = kept.wallMm;
    settings.clearanceMm = kept.clearanceMm;
}

} // namespace

ExportSettings ExportSettings::read(const wxConfigBase& config)
{
    ExportSettings settings {folderIn(config), formatIn(config), kGridSize, config.ReadBool(kSolidKey, false),
                             heightIn(config)};
    vesselIn(config, settings);
    return settings;
}

// The format must not be null: its extension is what gets stored.
void ExportSettings::write(wxConfigBase& config) const
{
    config.Write(kFolderKey, folder);
    config.Write(kFormatKey, wxString(format->extension));
    config.Write(kSolidKey, solid);
    config.Write(kHeightKey, heightMm);
    config.Write(kVesselKey, vessel);
    config.Write(kWallKey, wallMm);
    config.Write(kClearanceKey, clearanceMm);
}

SolidOptions ExportSettings::solidOptions() const
{
    return {vessel ? SolidOptions::Kind::Vessel : SolidOptions::Kind::Filled, heightMm, wallMm, clearanceMm};
}
