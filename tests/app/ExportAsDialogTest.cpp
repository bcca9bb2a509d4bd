#include "app/ExportAsDialog.h"
#include "app/ExportSettings.h"
#include "app/NumberField.h"
#include "export/ExportFormat.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

// The choice of File, Export As…: what a dialog answer means and what the next dialog offers.
// The configuration is a file of the test's own, never the person's.
namespace {

namespace fs = std::filesystem;

// The row's options as the person left them; the dialog's path and filter decide the folder and format.
ExportSettings asked(bool solid, double heightMm, bool vessel = false, double wallMm = 2.0, double clearanceMm = 0.3)
{
    return {wxString(), ExportFormat::begin(), 20, solid, heightMm, vessel, wallMm, clearanceMm};
}

class ExportAsChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "kw-export-as-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directory(folder / "models");
    }

    void TearDown() override { fs::remove_all(folder); }

    // A run of the program: its configuration as read from the file at start.
    std::unique_ptr<wxFileConfig> run() const
    {
        return std::make_unique<wxFileConfig>("kettlewright-test", wxEmptyString, (folder / "config").string(),
                                              wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    }

    static const ExportFormat* formatOf(const char* extension)
    {
        return ExportFormat::forPath(std::string("x.") + extension);
    }

    static int filterOf(const char* extension) { return static_cast<int>(formatOf(extension)->index()); }

    fs::path folder;
};

TEST_F(ExportAsChoice, FirstTimeOffersTheWorkingFolderAndCollada)
{
    const ExportSettings offered = ExportSettings::read(*run());
    EXPECT_EQ(offered.folder, wxGetCwd());
    EXPECT_EQ(offered.format, formatOf("dae"));
    EXPECT_EQ(offered.density, 20u);
}

// The answer's folder and format are offered again in the next run; the typed extension decides
// the format over the filter, and a name without one gets the filter's.
TEST_F(ExportAsChoice, AnswerIsRememberedAcrossRuns)
{
    struct Case {
        const char* typed;
        const char* filter;
        const char* written;
        const char* format;
    };
    const Case cases[] = {
        {"models/Teapot", "glb", "models/Teapot.glb", "glb"},
        {"models/Teapot.stl", "glb", "models/Teapot.stl", "stl"},
        {"Teapot.Obj", "ply", "Teapot.Obj", "obj"},
        {"models/Teapot.stp", "glb", "models/Teapot.stp", "step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = (folder / c.typed).string();
        {
            const std::unique_ptr<wxFileConfig> config = run();
            const ExportAsDialog::Choice choice =
                ExportAsDialog::accept(typed, filterOf(c.filter), asked(false, 100.0));
            EXPECT_EQ(choice.path, (folder / c.written).string());
            EXPECT_EQ(std::string(choice.settings.format->extension), c.format);
            ExportAsDialog::remember(*config, choice);
        }
        const ExportSettings next = ExportSettings::read(*run());
        EXPECT_EQ(next.folder, fs::path(typed).parent_path().string());
        EXPECT_EQ(next.format, formatOf(c.format));
    }
}

// Solid or not is the format's where it has no choice (3MF always, the mesh formats and IGES
// never), the check box's for STEP and STL; the check box and the height are offered again as
// last written with a choice, and a format without one leaves them as they were. Filled or the
// vessel is kept with the solid, the wall and clearance with the vessel: a mesh leaves all of
// them, a filled solid the wall and clearance.
TEST_F(ExportAsChoice, SolidFollowsTheFormatAndIsRememberedWithItsOptions)
{
    struct Case {
        const char* typed;
        bool checked;
        double height;
        bool vessel;
        double wall;
        double clearance;
        bool solid; // as exported
        // Offered next time:
        bool offeredSolid;
        double offeredHeight;
        bool offeredVessel;
        double offeredWall;
        double offeredClearance;
    };
    const Case cases[] = {
        {"Teapot.stl", true, 42.5, false, 3.0, 0.5, true, true, 42.5, false, 2.0, 0.3},
        {"Teapot.glb", true, 60.0, true, 3.0, 0.5, false, true, 42.5, false, 2.0, 0.3},
        {"Teapot.3mf", false, 80.0, true, 3.0, 0.5, true, true, 80.0, true, 3.0, 0.5},
        {"Teapot.step", false, 90.0, false, 4.0, 1.0, false, false, 80.0, true, 3.0, 0.5},
        {"Teapot.igs", true, 90.0, false, 4.0, 1.0, false, false, 80.0, true, 3.0, 0.5},
        {"Teapot.stp", true, 90.0, false, 4.0, 1.0, true, true, 90.0, false, 3.0, 0.5},
        {"Teapot.stl", true, 120.0, true, 1.5, 0.25, true, true, 120.0, true, 1.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        {
            const std::unique_ptr<wxFileConfig> config = run();
            const ExportAsDialog::Choice choice =
                ExportAsDialog::accept((folder / c.typed).string(), filterOf("dae"),
                                       asked(c.checked, c.height, c.vessel, c.wall, c.clearance));
            EXPECT_EQ(choice.settings.solid, c.solid);
            ExportAsDialog::remember(*config, choice);
        }
        const ExportSettings offered = ExportSettings::read(*run());
        EXPECT_EQ(offered.solid, c.offeredSolid);
        EXPECT_EQ(offered.heightMm, c.offeredHeight);
        EXPECT_EQ(offered.vessel, c.offeredVessel);
        EXPECT_EQ(offered.wallMm, c.offeredWall);
        EXPECT_EQ(offered.clearanceMm, c.offeredClearance);
    }
}

// Nothing is remembered before a file was written: a choice only accepted leaves the next dialog
// as it was.
TEST_F(ExportAsChoice, AcceptingAloneRemembersNothing)
{
    {
        const std::unique_ptr<wxFileConfig> config = run();
        ExportAsDialog::accept((folder / "models/Teapot.stl").string(), filterOf("stl"), asked(true, 50.0));
    }
    const ExportSettings next = ExportSettings::read(*run());
    EXPECT_EQ(next.folder, wxGetCwd());
    EXPECT_EQ(next.format, formatOf("dae"));
    EXPECT_FALSE(next.solid);
    EXPECT_EQ(next.heightMm, 100.0);
    EXPECT_FALSE(next.vessel);
    EXPECT_EQ(next.wallMm, 2.0);
    EXPECT_EQ(next.clearanceMm, 0.3);
}

// A folder that has gone since, or a configuration written by hand, falls back to the defaults.
TEST_F(ExportAsChoice, StaleOrForeignSettingsFallBack)
{
    {
        const std::unique_ptr<wxFileConfig> config = run();
        config->Write(ExportSettings::kFolderKey, wxString((folder / "gone").string()));
        config->Write(ExportSettings::kFormatKey, "fbx");
        config->Write(ExportSettings::kHeightKey, 1e6);
        config->Write(ExportSettings::kWallKey, "thick");
        config->Write(ExportSettings::kClearanceKey, 1e6);
    }
    const ExportSettings offered = ExportSettings::read(*run());
    EXPECT_EQ(offered.folder, wxGetCwd());
    EXPECT_EQ(offered.format, formatOf("dae"));
    EXPECT_EQ(offered.heightMm, 100.0);
    EXPECT_EQ(offered.wallMm, 2.0);
    EXPECT_EQ(offered.clearanceMm, 0.3);
}

// The vessel's wall and clearance are kept within their ranges, the wall's at the kept height (a
// tenth of it at most); one outside is offered as the default.
TEST_F(ExportAsChoice, KeptWallAndClearanceOutsideTheirRangesFallBack)
{
    struct Case {
        double height;
        double wall;
        double clearance;
        double offeredWall;
        double offeredClearance;
    };
    const Case cases[] = {
        {100.0, 0.4, 0.0, 0.4, 0.0},   {100.0, 10.0, 2.0, 10.0, 2.0}, {100.0, 0.3, -0.1, 2.0, 0.3},
        {100.0, 10.5, 2.5, 2.0, 0.3},  {50.0, 5.0, 1.0, 5.0, 1.0},    {50.0, 6.0, 1.0, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.wall << " " << c.clearance);
        {
            const std::unique_ptr<wxFileConfig> config = run();
            config->Write(ExportSettings::kHeightKey, c.height);
            config->Write(ExportSettings::kVesselKey, true);
            config->Write(ExportSettings::kWallKey, c.wall);
            config->Write(ExportSettings::kClearanceKey, c.clearance);
        }
        const ExportSettings offered = ExportSettings::read(*run());
        EXPECT_TRUE(offered.vessel);
        EXPECT_EQ(offered.wallMm, c.offeredWall);
        EXPECT_EQ(offered.clearanceMm, c.offeredClearance);
    }
}

// The row's numbers are text fields: what is typed reads as a spin control would keep it, rounded to
// the field's digits and brought into its range, and text that is no number keeps the value offered.
TEST(ExportAsRow, TypedNumbersReadAsASpinControlKeepsThem)
{
    struct Case {
        const char* typed;
        int digits;
        double value;
    };
    const Case cases[] = {
        {"42.5", 1, 42.5},  {" 42.5 ", 1, 42.5}, {"42.54", 1, 42.5}, {"42", 0, 42.0},     {"41.6", 0, 42.0},
        {"7", 1, 10.0},     {"1e6", 1, 500.0},   {"-3", 1, 10.0},    {"", 1, 100.0},      {"42,5", 1, 100.0},
        {"abc", 0, 100.0},  {"nan", 1, 100.0},   {"inf", 1, 100.0},  {"12 mm", 1, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NumberField::read(c.typed, 10.0, 500.0, c.digits, 100.0), c.value);
    }
}

// The filter at each position is that of the format at the same position.
TEST(ExportAsFilters, OneFilterPerFormatInTheFormatsOrder)
{
    const wxArrayString parts = wxStringTokenize(ExportAsDialog::wildcard(), "|", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(parts.size(), 2 * ExportFormat::count());
    for (std::size_t i = 0; i < ExportFormat::count(); ++i) {
        const ExportFormat& format = *ExportFormat::at(i);
        EXPECT_EQ(parts[2 * i], wxString::Format("%s (%s)", format.description, format.patterns()));
        EXPECT_EQ(parts[2 * i + 1], wxString(format.patterns()));
    }
    EXPECT_EQ(parts[0], "COLLADA (*.dae)");
    EXPECT_NE(parts.Index("STEP (*.step;*.stp)"), wxNOT_FOUND);
    EXPECT_NE(parts.Index("IGES (*.igs;*.iges)"), wxNOT_FOUND);
    EXPECT_NE(parts.Index("3MF (*.3mf)"), wxNOT_FOUND);
}

} // namespace
