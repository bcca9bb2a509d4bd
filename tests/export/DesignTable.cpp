/*
 * Builds the designs that the export tests run through, each as a name, a function that edits a
 * TeapotProperties record, and a height in millimetres. Nothing is generated while the table is
 * built: a row stores only its edit, and patchPointsOf applies it to a fresh record and generates
 * the patch points from the result. Edits are either small lambdas that set a field or two, or
 * readers of a kept design file.
 */
#include "tests/export/DesignTable.h"

#include "export/SolidHeight.h"
#include "model/DesignFile.h"
#include "model/DesignGeneration.h"

#include <iterator>
#include <utility>

namespace {

// Changes the body's entries alone; the other parts keep what the record already holds. The record
// stores both choices as int32_t, hence the casts.
void setBody(TeapotProperties& record, ContinuityClass continuity, ConstructionMode mode)
{
    record.continuityClass[partIndex(TeapotPart::Body)] = static_cast<int32_t>(continuity);
    record.constructionMode[partIndex(TeapotPart::Body)] = static_cast<int32_t>(mode);
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Design's own namespace,
// outside the unnamed one above.
void PrintTo(const Design& design, std::ostream* out)
{
    *out << design.name;
}

std::function<void(TeapotProperties&)> designFile(const std::string& name)
{
    // The name is captured by value because the function outlives this call. The file is read at
    // each call of the function, not when the table is built.
    return [name](TeapotProperties& record) {
        DesignFile::read(std::string(KW_TEST_DESIGNS) + "/" + name + DesignFile::kExtension, record);
    };
}

std::vector<Design> designTable()
{
    constexpr double kHeight = SolidHeight::kDefaultMm;
    std::vector<Design> table {
        {"Default", [](TeapotProperties&) {}, kHeight},
        {"HandleTopLowest", [](TeapotProperties& r) { r.handleMoveTop = kHandleMoveTopRange.first; }, kHeight},
        {"HandleTopHighest", [](TeapotProperties& r) { r.handleMoveTop = kHandleMoveTopRange.last; }, kHeight},
        {"HandleBaseLowest", [](TeapotProperties& r) { r.handleMoveBase = kHandleMoveBaseRange.first; }, kHeight},
        {"HandleBaseHighest", [](TeapotProperties& r) { r.handleMoveBase = kHandleMoveBaseRange.last; }, kHeight},
        {"HandleThinnest", [](TeapotProperties& r) { r.handleExtraScale = kHandleExtraScaleRange.first; }, kHeight},
        {"HandleThickest", [](TeapotProperties& r) { r.handleExtraScale = kHandleExtraScaleRange.last; }, kHeight},
        {"SpoutLowest", [](TeapotProperties& r) { r.spoutMove = kSpoutMoveRange.first; }, kHeight},
        {"SpoutHighest", [](TeapotProperties& r) { r.spoutMove = kSpoutMoveRange.last; }, kHeight},
        {"SpoutThinnest", [](TeapotProperties& r) { r.spoutExtraScale = kSpoutExtraScaleRange.first; }, kHeight},
        {"SpoutThickest", [](TeapotProperties& r) { r.spoutExtraScale = kSpoutExtraScaleRange.last; }, kHeight},
        // A lower body offers the spout only its upper rows.
        {"Lowest",
         [](TeapotProperties& r) {
             r.heightScale = kHeightScaleRange.first;
             r.spoutMove = kShortSpoutMoveRange.last;
         },
         kHeight},
        {"Tallest", [](TeapotProperties& r) { r.heightScale = kHeightScaleRange.last; }, kHeight},
        // The untouched table: the lid does not reach the rim, and a flat ring closes the gap.
        {"ShowOriginal", [](TeapotProperties& r) { r.showOriginal = true; }, kHeight},
        // The spout's base ring partly below the body's bottom.
        {"SpoutBelowBottom", designFile("spout-below-bottom"), kHeight},
        {"SpoutBelowBottomHandleHigh", designFile("spout-below-bottom-handle-high"), kHeight},
        {"C1Center", designFile("c1-center"), kHeight},
        // Its handle folds through itself, inside out beyond the fold.
        {"C2Center", designFile("c2-center"), kHeight},
        {"C2BottomUpVerified", designFile("c2-bottomup-verified"), kHeight},
        {"MixedShortBody", designFile("mixed-short-body"), kHeight},
        {"Extremes", designFile("extremes"), kHeight},
    };
    const std::pair<const char*, ConstructionMode> modes[] = {
        {"TopDown", ConstructionMode::TopDown}, {"Center", ConstructionMode::Center}, {"BottomUp", ConstructionMode::BottomUp}};
    const std::pair<const char*, ContinuityClass> classes[] = {
        {"C0", ContinuityClass::C0}, {"C1", ContinuityClass::C1}, {"C2", ContinuityClass::C2}};
    // Appends nine designs, class by class: BodyC0TopDown, BodyC0Center, BodyC0BottomUp, then the
    // same three for C1 and C2. The prefix keeps BodyC1Center apart from the file design C1Center.
    for (const auto& [className, continuity] : classes) {
        for (const auto& [modeName, mode] : modes) {
            // The init-captures copy both values into the lambda, which runs long after the loop's
            // bindings are gone; C++17 also does not allow a structured binding to be captured by
            // its plain name.
            table.push_back({std::string("Body") + className + modeName,
                             [continuity = continuity, mode = mode](TeapotProperties& r) { setBody(r, continuity, mode); },
                             kHeight});
        }
    }
    return table;
}

std::vector<Vertex> patchPointsOf(const Design& design)
{
    // A new record for each call keeps one design's edits out of the next. The design's heightMm
    // plays no part here, so designs that differ only in height give the same points.
    TeapotProperties record;
    design.change(record);
    return DesignGeneration::of(record).patchPoints;
}
