/*
 * Drives the started program in-process and compares what its windows give with a second source:
 * the report window with captured standard output, the exported image with a screenshot. A rebuild
 * is provoked by changing the shared TeapotProperties record, marking the canvas and running the
 * event loop until the mark is cleared. The record is a singleton that outlives a test, so the
 * fixture copies the defaults back into it afterwards.
 */
#include "app/ExportCommands.h"
#include "app/ReportWindow.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/TeapotProperties.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/ValidationLog.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>

// The report window and the image export on the real window, in-process.
namespace {

constexpr int kRebuildPatienceMilliseconds = 60000;
constexpr const char* kRebuildMark = "BODY -> CLASS:";

class ViewWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        frame = &shell.frame();
    }

    void TearDown() override
    {
        TeapotProperties defaults;
        TeapotProperties::instance()->copyFrom(defaults);
    }

    void menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    }

    // Changes the record as a control would and returns what the rebuild wrote to standard output.
    std::string rebuildPrinting(const std::function<void(TeapotProperties&)>& change)
    {
        testing::internal::CaptureStdout();
        change(*TeapotProperties::instance());
        // The mark is set after the change, so the rebuild it asks for finds the new values in the
        // record.
        frame->canvas->markShapeChanged();
        const bool rebuilt =
            shell.runUntil([&] { return !frame->canvas->shapeChanged.load(); }, kRebuildPatienceMilliseconds);
        // The capture ends before the check below, so standard output is restored even after a
        // timeout and the failure message is not swallowed by it.
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(rebuilt);
        return printed;
    }

    std::string reportText() const
    {
        return frame->report->text->GetValue().utf8_string();
    }

    ShellHarness shell;
    WxCustomFrame* frame = nullptr;
};

TEST_F(ViewWindowsTest, ReportShowsExactlyTheConsoleLinesOfTheLastRebuild)
{
    menu(WxCustomFrame::kReportId);
    ASSERT_NE(frame->report, nullptr);
    EXPECT_TRUE(frame->report->IsShown());
    // Selectable and copyable, not editable.
    EXPECT_TRUE(frame->report->text->IsEnabled());
    EXPECT_FALSE(frame->report->text->IsEditable());
    // At first: the start-up generation.
    EXPECT_NE(reportText().find(kRebuildMark), std::string::npos);
    // The start-up generation ran before any capture could begin, so the lines kept by the
    // application stand in for the captured text.
    EXPECT_EQ(reportText(), shell.app().generation.consoleLines);

    const std::string taller = rebuildPrinting([](TeapotProperties& record) { record.heightScale.store(1.2f); });
    EXPECT_NE(taller.find(kRebuildMark), std::string::npos);
    EXPECT_EQ(reportText(), taller);

    // With the continuity report on, the report follows with it, and keeps only this rebuild.
    const std::string checked = rebuildPrinting([](TeapotProperties& record) {
        record.verifyContinuity.store(true);
        record.verifyClass.store(2);
    });
    // The continuity report adds lines to those of a plain rebuild. A longer text shows that it
    // really ran, so the comparison below covers more than the first one did.
    EXPECT_GT(checked.size(), taller.size());
    EXPECT_EQ(reportText(), checked);

    // Closing hides it; Control+R shows it again with the lines of the rebuild made meanwhile.
    frame->report->Close();
    EXPECT_FALSE(frame->report->IsShown());
    const std::string hidden = rebuildPrinting([](TeapotProperties& record) { record.heightScale.store(1.3f); });
    menu(WxCustomFrame::kReportId);
    EXPECT_TRUE(frame->report->IsShown());
    EXPECT_EQ(reportText(), hidden);
}

TEST_F(ViewWindowsTest, ExportedImageIsThePictureOnScreenAtTheDrawingsSize)
{
    ASSERT_TRUE(shell.runUntilShown());
    const std::string path = makeTemporaryDirectory() + "/view.png";
    frame->exportCommands->exportImageTo(path);

    int width = 0;
    int height = 0;
    int channels = 0;
    // Three channels are requested whatever the file holds, so the decoded bytes have the same
    // layout as the screenshot's red, green and blue. The deleter releases the buffer with the
    // library's own function.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> png(
        stbi_load(path.c_str(), &width, &height, &channels, 3), &stbi_image_free);
    ASSERT_NE(png, nullptr) << stbi_failure_reason();
    const wxSize drawing = frame->canvas->GetClientSize();
    ASSERT_EQ(width, drawing.x);
    ASSERT_EQ(height, drawing.y);

    const wxPoint corner = frame->canvas->ClientToScreen(wxPoint(0, 0));
    const Screenshot screen = Screenshot::capture(corner.x, corner.y, width, height);
    // The copy below takes its length from the screenshot, so this size must first be known to
    // match the decoded image: width times height times three.
    ASSERT_EQ(screen.rgb.size(), static_cast<std::size_t>(width) * height * 3);
    const std::vector<uint8_t> pixels(png.get(), png.get() + screen.rgb.size());
    EXPECT_TRUE(pixels == screen.rgb) << "the file differs from the screen";
    // Not a blank picture: the teapot is in it.
    EXPECT_GT(screen.count([&](uint8_t r, uint8_t g, uint8_t b) {
        // The top left pixel serves as the background colour. More than one pixel in fifty must
        // differ from it: a drawing of 800 by 500 needs over 8000 such pixels.
        return r != screen.rgb[0] || g != screen.rgb[1] || b != screen.rgb[2];
    }),
              width * height / 50);
}

TEST_F(ViewWindowsTest, ExportToAMissingFolderFailsAndTheNextExportStillWorks)
{
    const std::string folder = makeTemporaryDirectory() + "/missing";
    EXPECT_THROW(frame->exportCommands->exportImageTo(folder + "/view.png"), std::runtime_error);
    // The failed export must not have created the folder on its way.
    EXPECT_FALSE(wxDirExists(folder));
    const std::string path = makeTemporaryDirectory() + "/view.png";
    EXPECT_NO_THROW(frame->exportCommands->exportImageTo(path));
    EXPECT_TRUE(wxFileExists(path));
}

} // namespace
