#include "edit/PanelLayout.h"

#include "model/DesignFile.h"
#include "model/DesignGeneration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr TeapotPart kParts[] = {TeapotPart::Body, TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid};
constexpr const char* kPartNames[] = {"body", "handle", "spout", "lid"};
constexpr std::size_t kRowCounts[] = {kBodyRowCount, kPartRowCount, kPartRowCount, kPartRowCount};

constexpr float kNarrowRimTop = 1.2f;

bool sameSurface(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

std::vector<Vertex> surfaceOf(const TeapotProperties& design)
{
    return DesignGeneration::of(design).surfaceVertices();
}

// The surface with one row of the part at another width.
std::vector<Vertex> surfaceWith(const TeapotProperties& design, TeapotPart part, int32_t row, float width)
{
    TeapotProperties changed;
    changed.copyFrom(design);
    PanelLayout::rowWidth(changed, part, row).store(width);
    return surfaceOf(changed);
}

// The panel against the model itself: for every part, class and mode, a row has a slider exactly
// when changing its width changes the surface. A slider row must move the surface somewhere in
// its range (the rim's top, wider than the row below it, only moves once it is narrower); a row
// without a slider must move nothing, whatever its width. The rim's top is built no wider than the
// row below it, so a derived second rim row still caps it: the designs start with a rim top
// narrower than any width tried there, which leaves every derived row to its continuity alone.
TEST(PanelLayout, ARowHasASliderExactlyWhenItsWidthChangesTheSurface)
{
    for (std::size_t p = 0; p < std::size(kParts); ++p) {
        const TeapotPart part = kParts[p];
        for (int32_t continuity = 0; continuity <= 2; ++continuity) {
            for (int32_t mode = 0; mode <= 2; ++mode) {
                TeapotProperties design;
                design.continuityClass[partIndex(part)].store(continuity);
                design.constructionMode[partIndex(part)].store(mode);
                design.bodyDeltas[0].store(kNarrowRimTop);
                PanelLayout::applyPresets(design);
                const std::vector<Vertex> surface = surfaceOf(design);
                const std::optional<PanelLayout::Section> section = PanelLayout::section(design, part);
                ASSERT_TRUE(section);
                ASSERT_EQ(section->rows.size() + section->derivedRows.size(), kRowCounts[p]);

                for (const PanelLayout::Row& row : section->rows) {
                    SCOPED_TRACE(std::string(kPartNames[p]) + " C" + std::to_string(continuity) + " mode " +
                                 std::to_string(mode) + " slider " + row.stem);
                    const bool moves = !sameSurface(surfaceWith(design, part, row.row, row.value(row.minimum)), surface) ||
                        !sameSurface(surfaceWith(design, part, row.row, row.value(row.maximum)), surface);
                    EXPECT_TRUE(moves) << "a slider that moves nothing";
                }
                for (const PanelLayout::DerivedRow& row : section->derivedRows) {
                    SCOPED_TRACE(std::string(kPartNames[p]) + " C" + std::to_string(continuity) + " mode " +
                                 std::to_string(mode) + " derived " + row.stem);
                    const float width = PanelLayout::rowWidth(design, part, row.row);
                    for (float other : {width * 0.5f, width + 0.3f, kNarrowRimTop}) {
                        EXPECT_TRUE(sameSurface(surfaceWith(design, part, row.row, other), surface))
                            << "a row without a slider moves the surface at width " << other;
                    }
                }
            }
        }
    }
}

// The rows a class and mode derive, with the reason a person is shown for each.
TEST(PanelLayout, DerivedRowsNameWhatSetsThem)
{
    const struct {
        TeapotPart part;
        ContinuityClass continuity;
        ConstructionMode mode;
        std::vector<std::string> derived; // "stem: reason"
    } cases[] = {
        {TeapotPart::Body, ContinuityClass::C0, ConstructionMode::TopDown, {}},
        {TeapotPart::Body, ContinuityClass::C1, ConstructionMode::TopDown,
         {"Body Part 1: set by C1 continuity", "Body Part 4: set by C1 continuity"}},
        {TeapotPart::Body, ContinuityClass::C2, ConstructionMode::Center,
         {"Rim Part 2: set by C2 continuity", "Rim Part 3: set by C1 continuity", "Body Part 4: set by C1 continuity",
          "Body Part 5: set by C2 continuity"}},
        {TeapotPart::Handle, ContinuityClass::C1, ConstructionMode::Center, {"Handle Part 5: set by C1 continuity"}},
        {TeapotPart::Spout, ContinuityClass::C2, ConstructionMode::TopDown,
         {"Spout Part 5: set by C1 continuity", "Spout Part 6: set by C2 continuity",
          "Spout Part 7: set by the C2 tip of the spout"}},
        {TeapotPart::Spout, ContinuityClass::C2, ConstructionMode::BottomUp,
         {"Spout Part 2: set by C2 continuity", "Spout Part 3: set by C1 continuity"}},
        {TeapotPart::Lid, ContinuityClass::C0, ConstructionMode::Center, {"Lid Part 7: set by the rim's width"}},
    };
    for (const auto& c : cases) {
        TeapotProperties design;
        design.continuityClass[partIndex(c.part)].store(static_cast<int32_t>(c.continuity));
        design.constructionMode[partIndex(c.part)].store(static_cast<int32_t>(c.mode));
        const PanelLayout layout = PanelLayout::of(design);
        const PanelLayout::Section& section = layout.sections[partIndex(c.part)];
        std::vector<std::string> derived;
        for (const PanelLayout::DerivedRow& row : section.derivedRows) {
            derived.push_back(row.stem + ": " + row.reason());
        }
        EXPECT_EQ(derived, c.derived) << section.heading;
        for (const PanelLayout::DerivedRow& row : section.derivedRows) {
            EXPECT_EQ(layout.find(static_cast<SliderKind>(c.part), row.row), nullptr);
            EXPECT_EQ(layout.findDerived(c.part, row.row), &row);
        }
    }
}

// The fixed rows and a row's page size: what Page Up and Page Down change it by.
TEST(PanelLayout, FixedRowsFollowTheHeightAndEveryRowHasAPage)
{
    TeapotProperties design;
    design.heightScale.store(0.8f);
    design.spoutMove.store(4);
    const PanelLayout low = PanelLayout::of(design);
    ASSERT_EQ(low.fixedRows.size(), 6u);
    EXPECT_EQ(low.fixedRows[0].heading, "Teapot Scale:");
    EXPECT_EQ(low.fixedRows[0].position, 8);
    const PanelLayout::Row* move = low.find(SpoutMove, 0);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->maximum, 6);
    EXPECT_EQ(move->position, 4);
    EXPECT_EQ(PanelLayout::of(TeapotProperties()).find(SpoutMove, 0)->maximum, 12);

    const PanelLayout standard = PanelLayout::of(TeapotProperties());
    const PanelLayout::Row* rim = standard.find(BodyRow, 0);
    ASSERT_NE(rim, nullptr);
    EXPECT_EQ(rim->stem, "Rim Part 1");
    EXPECT_EQ(rim->pageSize, 200000) << "a tenth of the range 1.8 to 3.8";
    EXPECT_EQ(PanelLayout::labelText(rim->stem, rim->value(rim->position)), "Rim Part 1: 2.800000");
    for (const PanelLayout::Row& row : low.fixedRows) {
        EXPECT_GE(row.pageSize, 1) << row.stem;
    }
}

// A Center mode on the handle, spout or lid shows the sliders of TopDown, whose rows it builds alike.
TEST(PanelLayout, TwoRingPartsInCenterModeShowTheRowsOfTopDown)
{
    for (TeapotPart part : {TeapotPart::Handle, TeapotPart::Spout, TeapotPart::Lid}) {
        for (int32_t continuity = 0; continuity <= 2; ++continuity) {
            SCOPED_TRACE(std::to_string(static_cast<int>(part)) + " C" + std::to_string(continuity));
            TeapotProperties center;
            TeapotProperties topDown;
            for (TeapotProperties* record : {&center, &topDown}) {
                record->continuityClass[partIndex(part)].store(continuity);
            }
            center.constructionMode[partIndex(part)].store(static_cast<int32_t>(ConstructionMode::Center));
            PanelLayout::applyPresets(center);
            PanelLayout::applyPresets(topDown);
            const PanelLayout::Section shown = *PanelLayout::section(center, part);
            const PanelLayout::Section built = *PanelLayout::section(topDown, part);
            EXPECT_EQ(shown.heading.substr(shown.heading.find(" - ")), " - Method: Center");
            ASSERT_EQ(shown.rows.size(), built.rows.size());
            for (std::size_t i = 0; i < shown.rows.size(); ++i) {
                EXPECT_EQ(shown.rows[i].row, built.rows[i].row);
                EXPECT_EQ(shown.rows[i].minimum, built.rows[i].minimum);
                EXPECT_EQ(shown.rows[i].maximum, built.rows[i].maximum);
            }
        }
    }
}

// The lines of the written design that differ from those of the defaults: "name = values".
std::vector<std::string> changedLines(const TeapotProperties& design)
{
    std::istringstream defaults(DesignFile::format(TeapotProperties()));
    std::istringstream changed(DesignFile::format(design));
    std::vector<std::string> lines;
    std::string before;
    std::string after;
    while (std::getline(defaults, before) && std::getline(changed, after)) {
        if (before != after) {
            lines.push_back(after);
        }
    }
    return lines;
}

// Every slider kind writes the one field it reads: a value set is read back as stored, and no
// other value of the record moves. Attachment rows keep whole rows.
TEST(PanelLayout, EverySliderKindReadsTheFieldItWrites)
{
    const struct {
        SliderKind kind;
        int32_t row;
        float value;
        const char* line; // of the written design
        float stored;
    } cases[] = {
        {BodyRow, 0, 2.5f, "bodyDeltas = 2.5 2.675 2.875 3 3.5 4 4 4 3 3", 2.5f},
        {BodyRow, 9, 1.25f, "bodyDeltas = 2.8 2.675 2.875 3 3.5 4 4 4 3 1.25", 1.25f},
        {HandleRow, 3, 0.5f, "handleDeltas = 0.265779 0.30104 0.375 0.5 0.375 0.240117 0.203495", 0.5f},
        {SpoutRow, 6, 0.05f, "spoutDeltas = 1.2454 0.781025 0.125 0.6 0.725243 0.551277 0.05", 0.05f},
        {LidRow, 1, 1.5f, "lidDeltas = 0 1.5 0 0.4 0.8 2.6 2.6", 1.5f},
        {HeightScale, 0, 1.3f, "heightScale = 1.3", 1.3f},
        {HandleScale, 0, -0.2f, "handleExtraScale = -0.2", -0.2f},
        {SpoutScale, 0, 0.3f, "spoutExtraScale = 0.3", 0.3f},
        {HandleMoveBase, 0, 3.4f, "handleMoveBase = 3", 3.0f},
        {HandleMoveTop, 0, 11.6f, "handleMoveTop = 12", 12.0f},
        {SpoutMove, 0, 2.5f, "spoutMove = 3", 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TeapotProperties design;
        PanelLayout::setValue(design, c.kind, c.row, c.value);
        EXPECT_EQ(changedLines(design), std::vector<std::string>{c.line});
        EXPECT_EQ(PanelLayout::value(design, c.kind, c.row), c.stored);
    }
}

} // namespace
