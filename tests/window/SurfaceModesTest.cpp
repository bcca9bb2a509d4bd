#include "app/CurvatureLegend.h"
#include "app/ExportCommands.h"
#include "app/OverlayMenu.h"
#include "app/SeamLegend.h"
#include "app/ReportWindow.h"
#include "app/SurfaceMenu.h"
#include "app/WxCustomApp.h"
#include "app/WxCustomCanvas.h"
#include "app/WxCustomFrame.h"
#include "model/SeamFinder.h"
#include "model/SeamLines.h"
#include "model/TeapotProperties.h"
#include "render/FrameCapture.h"
#include "render/VulkanBuffers.h"
#include "render/VulkanSwapchain.h"
#include "tests/support/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ShellHarness.h"
#include "tests/support/ValidationLog.h"
#include "tests/model/ConstructionTestSupport.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <wx/listctrl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

// View, Surface on the real window, in-process: each mode exported through Export Image and
// checked for the colours it must give.
namespace {

constexpr int kRebuildPatienceMilliseconds = 60000;
constexpr int kSettleMilliseconds = 500;
// A map pixel leans clearly to one end of the scale when its red and blue differ by more than this.
constexpr int kClearLean = 12;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
};

enum class Lean { Negative, Neutral, Positive };

Lean leanOf(const uint8_t* pixel, int margin = 0)
{
    const int difference = static_cast<int>(pixel[0]) - static_cast<int>(pixel[2]);
    return difference > margin ? Lean::Positive : difference < -margin ? Lean::Negative : Lean::Neutral;
}

class SurfaceModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(shell.start());
        frame = &shell.frame();
        // The net's lines would cross the surface's colours.
        rebuild([](TeapotProperties& record) { record.showControlPoints.store(false); });
        shell.runFor(kSettleMilliseconds);
    }

    void TearDown() override { TeapotProperties::instance()->copyFrom(TeapotProperties{}); }

    void menu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
        shell.runFor(kSettleMilliseconds);
    }

    void chooseMode(SurfaceMode mode) { menu(SurfaceMenu::kFirstId + static_cast<int>(mode)); }

    void rebuild(const std::function<void(TeapotProperties&)>& change)
    {
        change(*TeapotProperties::instance());
        frame->canvas->markShapeChanged();
        ASSERT_TRUE(shell.runUntil([&] { return !frame->canvas->shapeChanged.load(); }, kRebuildPatienceMilliseconds));
    }

    // The view through File, Export Image.
    Picture exported()
    {
        const std::string path = makeTemporaryDirectory() + "/view.png";
        frame->exportCommands->exportImageTo(path);
        Picture picture;
        int channels = 0;
        const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> png(
            stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3), &stbi_image_free);
        EXPECT_NE(png, nullptr) << stbi_failure_reason();
        if (png != nullptr) {
            picture.rgb.assign(png.get(), png.get() + static_cast<std::size_t>(picture.width) * picture.height * 3);
        }
        return picture;
    }

    // A frame of the lighter mesh drawn while the view moves.
    Picture movingFrame()
    {
        FrameCapture& capture = *shell.renderer.capture;
        capture.request();
        frame->canvas->drawFrame(0.0f, TurnDirection::NoTurn, true);
        EXPECT_TRUE(capture.ready());
        const FrameImage image = capture.take();
        Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            picture.rgb.insert(picture.rgb.end(), image.rgba.begin() + i, image.rgba.begin() + i + 3);
        }
        return picture;
    }

    // Where the teapot is: the pixels the lit picture draws over the background.
    std::vector<bool> teapotMask(const Picture& lit) const
    {
        std::vector<bool> mask(static_cast<std::size_t>(lit.width) * lit.height);
        for (int y = 0; y < lit.height; ++y) {
            for (int x = 0; x < lit.width; ++x) {
                const uint8_t* p = lit.at(x, y);
                mask[static_cast<std::size_t>(y) * lit.width + x] = p[0] != 0 || p[1] != 0 || p[2] != 0;
            }
        }
        return mask;
    }

    // The share of surface samples turned to the eye, strongly coloured, whose pixel leans the way
    // the sign of their curvature says.
    double agreementWithSigns(const Picture& map, Curvature which, const std::vector<bool>& teapot)
    {
        const SurfaceAnalysis& analysis = shell.app().generation.analysis();
        const double end = analysis.scaleEnd(which);
        int checked = 0;
        int agreed = 0;
        const std::vector<SurfaceSample>& samples = analysis.samples;
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            const SurfaceSample& sample = samples[i];
            const double value = which == Curvature::Mean ? sample.mean : sample.gaussian;
            if (sample.degenerate || std::abs(value) < 0.5 * end) {
                continue;
            }
            const Projected seen = project(sample.position, sample.normal, map);
            // A sample on the outline may fall just outside the teapot's pixels.
            if (seen.facing < 0.5 || !seen.inside(map) || !teapot[static_cast<std::size_t>(seen.y) * map.width + seen.x]) {
                continue;
            }
            ++checked;
            agreed += leanOf(map.at(seen.x, seen.y)) == (value > 0.0 ? Lean::Positive : Lean::Negative) ? 1 : 0;
        }
        EXPECT_GT(checked, 200);
        return checked == 0 ? 0.0 : static_cast<double>(agreed) / checked;
    }

    // Where a surface point falls in a picture of the view, and how squarely it faces the eye (1
    // head on, 0 edge on, negative turned away).
    struct Projected {
        int x = 0;
        int y = 0;
        double facing = 0.0;

        bool inside(const Picture& picture) const { return x >= 0 && y >= 0 && x < picture.width && y < picture.height; }
    };

    Projected project(const Vector3d& position, const Vector3d& normal, const Picture& picture)
    {
        Renderer& renderer = shell.renderer;
        const VkExtent2D extent = renderer.swapchain->swapChainExtent;
        const ViewMatrices block = renderer.buffers->camera().matrices(extent.width, extent.height);
        const auto toEyeSpace = [&block](const std::array<double, 4>& v) {
            return transform(block.view, transform(block.model, v));
        };
        const std::array<double, 4> eye = toEyeSpace(point(position, 1.0));
        const std::array<double, 4> towards = toEyeSpace(point(normal, 0.0));
        const double distance = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
        const std::array<double, 4> clip = transform(block.proj, eye);
        // The normal points into the teapot: on the side seen, away from the eye.
        return {static_cast<int>((clip[0] / clip[3] + 1.0) / 2.0 * picture.width),
                static_cast<int>((clip[1] / clip[3] + 1.0) / 2.0 * picture.height),
                (eye[0] * towards[0] + eye[1] * towards[1] + eye[2] * towards[2]) / distance};
    }

    void showSeams(bool on)
    {
        wxCommandEvent event(wxEVT_MENU, OverlayMenu::kFirstId + static_cast<int>(OverlayMenu::Overlay::Seams));
        event.SetInt(on ? 1 : 0);
        frame->ProcessWindowEvent(event);
        shell.runFor(kSettleMilliseconds);
    }

    static std::array<double, 4> point(const Vector3d& v, double w) { return {v[0], v[1], v[2], w}; }

    static std::array<double, 4> transform(const Matrix4& m, const std::array<double, 4>& v)
    {
        std::array<double, 4> out{};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                out[r] += m[c][r] * v[c];
            }
        }
        return out;
    }

    ShellHarness shell;
    WxCustomFrame* frame = nullptr;
};

// Lit is the picture as it was; Zebra gives black and white stripes over the whole teapot; each
// curvature map leans red where its curvature is positive and blue where it is negative, with
// both ends present; the mode stays through an edit and while the view moves; Lit comes back
// pixel for pixel.
TEST_F(SurfaceModesTest, EachModeGivesItsColours)
{
    const Picture lit = exported();
    ASSERT_GT(lit.width, 0);
    const std::vector<bool> teapot = teapotMask(lit);
    const auto countOnTeapot = [&](const Picture& picture, const std::function<bool(const uint8_t*)>& predicate) {
        int n = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                n += teapot[static_cast<std::size_t>(y) * picture.width + x] && predicate(picture.at(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const int teapotPixels = countOnTeapot(lit, [](const uint8_t*) { return true; });
    ASSERT_GT(teapotPixels, lit.width * lit.height / 50);

    const auto black = [](const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; };
    const auto white = [](const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; };
    const auto checkZebra = [&](const Picture& zebra) {
        EXPECT_EQ(countOnTeapot(zebra, [&](const uint8_t* p) { return black(p) || white(p); }), teapotPixels);
        EXPECT_GT(countOnTeapot(zebra, black), teapotPixels / 5);
        EXPECT_GT(countOnTeapot(zebra, white), teapotPixels / 5);
    };
    chooseMode(SurfaceMode::Zebra);
    checkZebra(exported());

    for (const auto& [mode, which] : {std::pair{SurfaceMode::MeanCurvature, Curvature::Mean},
                                      std::pair{SurfaceMode::GaussianCurvature, Curvature::Gaussian}}) {
        SCOPED_TRACE(which == Curvature::Mean ? "mean" : "Gaussian");
        chooseMode(mode);
        const Picture map = exported();
        EXPECT_GT(agreementWithSigns(map, which, teapot), 0.95);
        EXPECT_GT(countOnTeapot(map, [](const uint8_t* p) { return leanOf(p, kClearLean) == Lean::Positive; }), 100);
        EXPECT_GT(countOnTeapot(map, [](const uint8_t* p) { return leanOf(p, kClearLean) == Lean::Negative; }), 100);
        // Every colour lies on the scale, darkened by the light: the red end keeps green and blue
        // equal, the blue end orders red, green and blue.
        EXPECT_EQ(countOnTeapot(map, [](const uint8_t* p) {
                      return std::abs(p[1] - p[2]) <= 2 || (p[0] <= p[1] + 1 && p[1] <= p[2] + 1);
                  }),
                  teapotPixels);
        // The legend in the view's corner names the scale's end.
        ASSERT_NE(frame->surfaceMenu->legend, nullptr);
        EXPECT_TRUE(frame->surfaceMenu->legend->IsShown());
        char end[32];
        std::snprintf(end, sizeof(end), "%+.3g", shell.app().generation.analysis().scaleEnd(which));
        EXPECT_EQ(frame->surfaceMenu->legend->highText, end);
        // On screen, over the view: both ends of the scale.
        const CurvatureLegend& legend = *frame->surfaceMenu->legend;
        const wxPoint corner = legend.ClientToScreen(wxPoint(0, 0));
        const wxSize size = legend.GetClientSize();
        const Screenshot shown = Screenshot::capture(corner.x, corner.y, size.x, size.y);
        const auto near = [](const Colour& colour) {
            return [colour](uint8_t r, uint8_t g, uint8_t b) {
                const auto close = [](uint8_t channel, float c) { return std::abs(channel - c * 255.0f) < 4.0f; };
                return close(r, colour[0]) && close(g, colour[1]) && close(b, colour[2]);
            };
        };
        EXPECT_GT(shown.count(near(DivergingScale::kPositive)), 10);
        EXPECT_GT(shown.count(near(DivergingScale::kNegative)), 10);
    }

    // Kept through an edit and by the lighter mesh of a moving view.
    chooseMode(SurfaceMode::Zebra);
    EXPECT_FALSE(frame->surfaceMenu->legend->IsShown());
    rebuild([](TeapotProperties& record) { record.heightScale.store(1.2f); });
    EXPECT_EQ(shell.renderer.surfaceMode, SurfaceMode::Zebra);
    rebuild([](TeapotProperties& record) { record.heightScale.store(1.0f); });
    checkZebra(exported());
    checkZebra(movingFrame());

    chooseMode(SurfaceMode::Lit);
    EXPECT_TRUE(exported().rgb == lit.rgb) << "Lit is not the picture it was";
}

// View, Report lists every seam of the surface, worst first: the lid's crease on the rim, G0, heads it.
TEST_F(SurfaceModesTest, ReportListsTheSeamsWorstFirst)
{
    wxCommandEvent event(wxEVT_MENU, WxCustomFrame::kReportId);
    frame->OnReport(event);
    ASSERT_NE(frame->report, nullptr);
    const wxListCtrl& table = *frame->report->seamTable;
    ASSERT_EQ(static_cast<std::size_t>(table.GetItemCount()), shell.app().generation.analysis().seams.size());
    EXPECT_EQ(table.GetItemText(0, 2), "24");
    EXPECT_EQ(table.GetItemText(0, 5), "14.04");
    EXPECT_EQ(table.GetItemText(0, 7), "G0");
    for (int row = 1; row < table.GetItemCount(); ++row) {
        EXPECT_GE(std::stod(table.GetItemText(row - 1, 5).ToStdString()),
                  std::stod(table.GetItemText(row, 5).ToStdString()) - 1e-3);
    }
}

// View, Seams draws every seam in its class's colour, on the built-in teapot and on a C0 body, from
// the start view and turned half round: at the middle of every seam turned to the eye, the pixel
// has the colour of the class of the samples beside it, or the surface in front hides it. Turned
// off, the picture is as it was.
TEST_F(SurfaceModesTest, SeamsAreDrawnInTheirClassesColours)
{
    // The seam's samples on either side of its middle.
    constexpr uint32_t kBeforeMiddle = kGridSize / 2 - 1;
    constexpr uint32_t kAfterMiddle = kGridSize / 2;
    // Nearly edge on, a seam's middle may lie beside its ribbon's pixel.
    constexpr double kFacing = 0.25;
    struct Design {
        const char* name;
        std::function<void(TeapotProperties&)> change;
        SeamClass worstShown;
    };
    const Design designs[] = {
        {"built in", [](TeapotProperties&) {}, SeamClass::G0},
        {"body in C0",
         [](TeapotProperties& r) {
             setAllParts(r, C2, TopDown);
             setPart(r, TeapotPart::Body, C0, TopDown);
             kinkTheBody(r);
         },
         SeamClass::G0},
    };
    const auto hasColour = [](const uint8_t* pixel, const std::array<float, 3>& colour) {
        for (std::size_t k = 0; k < 3; ++k) {
            if (std::abs(pixel[k] - colour[k] * 255.0f) > 8.0f) {
                return false;
            }
        }
        return true;
    };
    for (const Design& design : designs) {
        rebuild(design.change);
        const SurfaceAnalysis& analysis = shell.app().generation.analysis();
        for (const float turn : {0.0f, 180.0f}) {
            SCOPED_TRACE(std::string(design.name) + ", turned " + std::to_string(turn));
            shell.renderer.buffers->rotationY = turn;
            const Picture plain = exported();
            showSeams(true);
            EXPECT_TRUE(frame->overlayMenu->seamLegend->IsShown());
            const Picture seams = exported();
            int shown = 0;
            int hidden = 0;
            SeamClass worst = SeamClass::G2;
            for (const Seam& seam : analysis.seams) {
                const SurfaceSample& a = analysis.samples[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kBeforeMiddle)];
                const SurfaceSample& b = analysis.samples[SeamFinder::edgeSample(seam.patchA, seam.edgeA, kAfterMiddle)];
                const SurfaceSample& other = analysis.samples[SeamFinder::edgeSample(
                    seam.patchB, seam.edgeB, SeamFinder::matching(kBeforeMiddle, seam.reversed))];
                const Vector3d middle{(a.position[0] + b.position[0]) / 2, (a.position[1] + b.position[1]) / 2,
                                      (a.position[2] + b.position[2]) / 2};
                const Projected seen = project(middle, a.normal, seams);
                const Projected seenFromB = project(middle, other.normal, seams);
                if (a.degenerate || std::min(seen.facing, seenFromB.facing) < kFacing || !seen.inside(seams)) {
                    continue;
                }
                const SeamClass expected = std::max(seam.sampleClasses[kBeforeMiddle], seam.sampleClasses[kAfterMiddle]);
                const uint8_t* pixel = seams.at(seen.x, seen.y);
                if (hasColour(pixel, SeamLines::colourOf(expected))) {
                    ++shown;
                    worst = std::max(worst, expected);
                    continue;
                }
                EXPECT_TRUE(std::equal(pixel, pixel + 3, plain.at(seen.x, seen.y)))
                    << "patch " << seam.patchA << " edge " << seam.edgeA << " (" << SeamFinder::className(expected)
                    << ") at " << seen.x << ", " << seen.y << " is " << int(pixel[0]) << " " << int(pixel[1]) << " "
                    << int(pixel[2]);
                ++hidden;
            }
            EXPECT_GE(shown, 15);
            EXPECT_GT(shown, 2 * hidden);
            EXPECT_EQ(worst, design.worstShown);
            showSeams(false);
            EXPECT_FALSE(frame->overlayMenu->seamLegend->IsShown());
            EXPECT_TRUE(exported().rgb == plain.rgb) << "Seams off is not the picture it was";
        }
    }
    shell.renderer.buffers->rotationY = 0.0f;
}

// The built program driven through its View menu: each overlay's item shows it and the same item
// again takes it away, giving back the first picture pixel for pixel. The drawn overlays change the
// drawing; the probe changes the status bar, with the pointer over the body.
TEST(SurfaceModesEndToEnd, EachOverlayTurnsOnAndOffFromTheViewMenu)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    WxCustomFrame& frame = shell.frame();
    const wxRect drawingInWindow = shell.placeInMainWindow(*frame.canvas).Deflate(4);
    const wxRect statusInWindow = shell.placeInMainWindow(*frame.GetStatusBar());
    shell.hideFromTheDesktop(frame);

    struct OverlayItem {
        const char* name;
        const char* itemKey;
        bool inStatusBar;
        bool shown = false;
        bool gone = false;
    };
    OverlayItem items[] = {{"Seams", "key e", false}, {"Curvature Comb", "key c", false},
                           {"Curvature Probe", "key b", true}};
    bool turnedWithAll = false;
    // Fewer pixels than an overlay changes: a seam's ribbon, a comb's teeth, the probe's text.
    constexpr std::size_t kChangedPixels = 100;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [&](const std::string&) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("Kettlewright"));
        const wxRect drawing(drawingInWindow.GetPosition() + origin, drawingInWindow.GetSize());
        const wxRect status(statusInWindow.GetPosition() + origin, statusInWindow.GetSize());
        // The pointer over the body, below the net's handles along its middle.
        const wxPoint body = drawing.GetPosition() + wxPoint(drawing.width / 2 + 7, drawing.height / 2 + 9);
        runCommand("xdotool mousemove " + std::to_string(body.x) + " " + std::to_string(body.y) +
                   " mousemove_relative 1 1");
        // Whether an area's picture now differs from `before` in more pixels than noise would.
        const auto changedFrom = [&](const wxRect& area, const std::vector<uint8_t>& before) {
            const std::vector<uint8_t> now = Desktop::grab(area);
            std::size_t n = 0;
            for (std::size_t i = 0; i + 2 < now.size() && now.size() == before.size(); i += 3) {
                n += std::equal(&now[i], &now[i + 3], &before[i]) ? 0 : 1;
            }
            return n > kChangedPixels;
        };
        for (OverlayItem& item : items) {
            const wxRect& area = item.inStatusBar ? status : drawing;
            const std::vector<uint8_t> plain = Desktop::steadyGrab(area);
            item.shown = Desktop::useMenu("key alt+v", item.itemKey, [&] { return changedFrom(area, plain); });
            item.gone = Desktop::useMenu("key alt+v", item.itemKey, [&] { return Desktop::grab(area) == plain; });
        }
        // Every overlay at once while the view turns, on the lighter mesh too: validation stays silent.
        for (const OverlayItem& item : items) {
            const wxRect& area = item.inStatusBar ? status : drawing;
            const std::vector<uint8_t> before = Desktop::steadyGrab(area);
            Desktop::useMenu("key alt+v", item.itemKey, [&] { return changedFrom(area, before); });
        }
        const std::vector<uint8_t> still = Desktop::steadyGrab(drawing);
        // A click on the background gives the drawing the keys that turn the view.
        runCommand("xdotool mousemove " + std::to_string(drawing.x + 5) + " " + std::to_string(drawing.y + 5) +
                   " click 1");
        turnedWithAll = Desktop::eventually([&] {
            runCommand("xdotool key ctrl+Right");
            return changedFrom(drawing, still);
        });
        Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result result = program.run();

    for (const OverlayItem& item : items) {
        EXPECT_TRUE(item.shown) << "View, " << item.name << " showed nothing";
        EXPECT_TRUE(item.gone) << "View, " << item.name << " again did not give back the picture without it";
    }
    EXPECT_TRUE(turnedWithAll) << "Control and the arrows did not turn the view with every overlay on";
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
}

// The built program driven with the keys: Control+2 stripes the teapot, Control+3 shows the map
// with its legend, Control+1 gives back the first picture pixel for pixel.
TEST(SurfaceModesEndToEnd, ControlAndADigitChooseTheMode)
{
    ShellHarness shell;
    ASSERT_TRUE(shell.start());
    const wxRect drawingInWindow = shell.placeInMainWindow(*shell.frame().canvas).Deflate(4);
    shell.hideFromTheDesktop(shell.frame());

    bool striped = false;
    bool mapped = false;
    bool litAgain = false;
    ProgramRun program;
    program.files = ProgramRun::allFiles();
    program.whileRunning = [&](const std::string&) {
        const wxPoint origin = Desktop::windowOrigin(Desktop::findWindow("Kettlewright"));
        const wxRect drawing(drawingInWindow.GetPosition() + origin, drawingInWindow.GetSize());
        const auto count = [&](const Colour& colour, int tolerance) {
            const std::vector<uint8_t> rgb = Desktop::grab(drawing);
            int n = 0;
            for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
                bool close = true;
                for (std::size_t k = 0; k < 3; ++k) {
                    close = close && std::abs(rgb[i + k] - colour[k] * 255.0f) <= static_cast<float>(tolerance);
                }
                n += close ? 1 : 0;
            }
            return n;
        };
        const Colour white{1.0f, 1.0f, 1.0f};
        const std::vector<uint8_t> lit = Desktop::steadyGrab(drawing);
        const int litWhite = count(white, 0);

        runCommand("xdotool key ctrl+2");
        striped = Desktop::eventually([&] { return count(white, 0) > litWhite + 1000; });
        runCommand("xdotool key ctrl+3");
        mapped = Desktop::eventually([&] { return count(DivergingScale::kNegative, 3) > 10; });
        runCommand("xdotool key ctrl+1");
        litAgain = Desktop::eventually([&] { return Desktop::grab(drawing) == lit; });
        Desktop::exitThroughFileMenu();
    };
    const ProgramRun::Result result = program.run();

    EXPECT_TRUE(striped) << "Control+2 drew no stripes";
    EXPECT_TRUE(mapped) << "Control+3 showed no map with its legend";
    EXPECT_TRUE(litAgain) << "Control+1 did not give back the lit picture";
    EXPECT_FALSE(result.timedOut) << "File, Exit did not end the program";
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.validationMessages, "");
}

} // namespace
