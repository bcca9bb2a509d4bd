/*
 * Decides whether a design can be shown and throws at the first fault found. Checks run from
 * single named fields, through the spout's row against the body's height, to the widths of all
 * parts and last their sliders, each stage relying on the ones before. Reading goes through a
 * separate design that is copied into the caller's record only after every check has passed.
 */
#include "edit/ShowableDesign.h"

#include "edit/PanelLayout.h"
#include "edit/SliderUnits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kLastClass = static_cast<int32_t>(kContinuityClassCount) - 1;
constexpr int32_t kLastMode = static_cast<int32_t>(kConstructionModeCount) - 1;

// The integer fields the editor shows through a fixed set of choices or a slider.
struct IntegerLimit {
    const char* field;
    AttachmentRange range;
    const char* what;
};
// Both ends of a range are allowed. An integer field missing from this table passes checkLimit
// unchecked, so a new limited field needs an entry whose name matches the one forEachField gives.
constexpr IntegerLimit kIntegerLimits[] = {
    {"continuityClass", {0, kLastClass}, "a continuity class"},
    {"constructionMode", {0, kLastMode}, "a construction mode"},
    {"verifyClass", {0, kLastClass}, "a continuity class"},
    {"handleMoveBase", kHandleMoveBaseRange, "the handle's base row"},
    {"handleMoveTop", kHandleMoveTopRange, "the handle's top row"},
    {"spoutMove", kSpoutMoveRange, "the spout's row"},
};

// The scales the editor shows on sliders of a fixed range.
struct ScaleLimit {
    const char* field;
    ScaleRange range;
};
constexpr ScaleLimit kScaleLimits[] = {
    {"heightScale", kHeightScaleRange},
    {"handleExtraScale", kHandleExtraScaleRange},
    {"spoutExtraScale", kSpoutExtraScaleRange},
};

// The widths of each part as the design file names them.
struct PartRows {
    TeapotPart part;
    const char* field;
};
constexpr PartRows kPartRows[] = {
    {TeapotPart::Body, "bodyDeltas"},
    {TeapotPart::Handle, "handleDeltas"},
    {TeapotPart::Spout, "spoutDeltas"},
    {TeapotPart::Lid, "lidDeltas"},
};

// The fault of one named field, without its place; the caller adds the design and the line.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws without design name or line, which are not known here; check catches the FieldError and
// adds them.
void checkLimit(const std::string& name, int32_t value)
{
    for (const IntegerLimit& limit : kIntegerLimits) {
        if (name == limit.field && (value < limit.range.first || value > limit.range.last)) {
            throw FieldError(name + " " + std::to_string(value) + " is not " + limit.what + " (" +
                             std::to_string(limit.range.first) + " to " + std::to_string(limit.range.last) + ")");
        }
    }
}

void checkLimit(const std::string& name, float value)
{
    for (const ScaleLimit& limit : kScaleLimits) {
        if (name == limit.field && (value < limit.range.first || value > limit.range.last)) {
            throw FieldError(name + " " + DesignFile::valueText(value) + " is outside its slider's range (" +
                             DesignFile::valueText(limit.range.first) + " to " +
                             DesignFile::valueText(limit.range.last) + ")");
        }
    }
}

// Either value of a flag is accepted, so there is nothing to compare.
void checkLimit(const std::string&, bool) {}

template <typename T>
void checkValues(const std::string& name, const std::atomic<T>& field)
{
    checkLimit(name, field.load());
}

// Arrays are checked value by value under the one field name. The part widths have no entry in
// kScaleLimits, so they pass here and are left to checkWidths and checkSliders.
template <typename T, std::size_t N>
void checkValues(const std::string& name, const std::array<std::atomic<T>, N>& field)
{
    for (const std::atomic<T>& value : field) {
        checkLimit(name, value.load());
    }
}

// The member's type differs from field to field, so the generic lambda lets the compiler pick the
// matching checkValues for each. A name that matches no field checks nothing.
void checkField(const TeapotProperties& design, const std::string& name)
{
    TeapotProperties::forEachField([&](const char* fieldName, auto member) {
        if (name == fieldName) {
            checkValues(name, design.*member);
        }
    });
}

// The named fields in the order the file names them, so the first fault of the file is the one told.
std::vector<std::pair<int, std::string>> inFileOrder(const DesignFile::FieldLines& lines)
{
    // The line comes first in the pair so that sorting orders by line; fields on the same line
    // fall back to name order.
    std::vector<std::pair<int, std::string>> fields;
    for (const auto& [field, line] : lines) {
        fields.emplace_back(line, field);
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

// Gives 0 for a field the file does not name, which is below any real line number and so loses in
// the std::max of checkShortSpout.
int lineOf(const DesignFile::FieldLines& lines, const std::string& field)
{
    const auto found = lines.find(field);
    return found == lines.end() ? 0 : found->second;
}

// A lower body offers the spout fewer rows, so the two fields are checked together.
void checkShortSpout(const TeapotProperties& design, const std::string& name, const DesignFile::FieldLines& lines)
{
    const int32_t spoutMove = design.spoutMove.load();
    if (PanelLayout::spoutRowsShortened(design) && spoutMove > PanelLayout::spoutMoveMaximum(design)) {
        throw DesignFile::refusal(name, std::max(lineOf(lines, "spoutMove"), lineOf(lines, "heightScale")),
                                  "spoutMove " + std::to_string(spoutMove) +
                                      " is not the spout's row while heightScale is below " +
                                      DesignFile::valueText(kFullHeightScale) + " (" +
                                      std::to_string(kShortSpoutMoveRange.first) + " to " +
                                      std::to_string(PanelLayout::spoutMoveMaximum(design)) + ")");
    }
}

// Rows are counted from 0 in the code but from 1 in the message, so index 2 is told as row 3. No
// line is looked up for a width; 0 is passed instead.
[[noreturn]] void refuse(const std::string& name, const PartRows& rows, int32_t row, float width, float first,
                         float last)
{
    throw DesignFile::refusal(name, 0,
                              std::string(rows.field) + " " + DesignFile::valueText(width) + " (row " +
                                  std::to_string(row + 1) + ") is outside its slider's range (" +
                                  DesignFile::valueText(first) + " to " + DesignFile::valueText(last) + ")");
}

// Every width is a number a slider can hold at all.
void checkWidths(const TeapotProperties& design, const PartRows& rows, const std::string& name)
{
    for (std::size_t row = 0; row < rowCount(rows.part); ++row) {
        const auto index = static_cast<int32_t>(row);
        const float width = PanelLayout::rowWidth(design, rows.part, index);
        // Written as a negated range test so that NaN, which fails every comparison, is refused
        // too.
        if (!(width >= 0.0f && width <= ShowableDesign::kWidestRow)) {
            refuse(name, rows, index, width, 0.0f, ShowableDesign::kWidestRow);
        }
    }
}

// Every shown row lies within its slider's range; a width from zero up to the smallest is shown
// at the slider's lowest end.
void checkSliders(const TeapotProperties& design, const PartRows& rows, const std::string& name)
{
    // Without a section there are no sliders to compare with. Rows set by continuity or the rim
    // are in derivedRows, so their widths are held only to the limits of checkWidths.
    const std::optional<PanelLayout::Section> section = PanelLayout::section(design, rows.part);
    if (!section) {
        return;
    }
    for (const PanelLayout::Row& row : section->rows) {
        const int32_t lowestPosition = SliderUnits::rangeEnd(PanelLayout::kSmallestWidth, row.kind);
        // Being below the minimum is a fault only if that minimum lies above the smallest width's
        // position, about 5000. A row at position 3000 passes with a minimum of 5000 but is
        // refused with one of 200000.
        const bool belowLowest = row.position < row.minimum && row.minimum > lowestPosition;
        if (belowLowest || row.position > row.maximum) {
            refuse(name, rows, row.row, PanelLayout::rowWidth(design, rows.part, row.row),
                   SliderUnits::value(row.minimum, row.kind), SliderUnits::value(row.maximum, row.kind));
        }
    }
}

} // namespace

void ShowableDesign::read(const std::string& path, TeapotProperties& record)
{
    // Filling a local design first is what keeps the record unchanged when reading or checking
    // throws.
    TeapotProperties design;
    const DesignFile::FieldLines lines = DesignFile::read(path, design);
    check(design, path, lines);
    record.copyFrom(design);
}

void ShowableDesign::check(const TeapotProperties& design, const std::string& name, const DesignFile::FieldLines& lines)
{
    // Without this test, a file that sets nothing would be judged on the values a new
    // TeapotProperties starts with.
    if (lines.empty()) {
        throw DesignFile::refusal(name, 0, "not a design: it names no field");
    }
    for (const auto& [line, field] : inFileOrder(lines)) {
        try {
            checkField(design, field);
        } catch (const FieldError& error) {
            // Only FieldError is caught, so other exceptions pass through as they are.
            throw DesignFile::refusal(name, line, error.what());
        }
    }
    checkShortSpout(design, name, lines);
    // Widths of all parts are checked before any slider, because slider positions are 32-bit
    // integers in millionths: the widest row, 1000, becomes 1000000000 and fits, while a much
    // larger width or NaN would not convert.
    for (const PartRows& rows : kPartRows) {
        checkWidths(design, rows, name);
    }
    for (const PartRows& rows : kPartRows) {
        checkSliders(design, rows, name);
    }
}
