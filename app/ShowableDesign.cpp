#include "app/ShowableDesign.h"

#include "app/PartRowSection.h"
#include "edit/SliderUnits.h"
#include "model/DesignFile.h"

#include <optional>

namespace {

// The lower end a row slider keeps when the width it follows comes near zero: a width from zero
// up to it is shown at that end, as the built-in lid's knob rows always were.
constexpr int32_t kLowestRowPosition = 5000;

struct PartRows {
    TeapotPart part;
    const char* field; // as the design file names it
    std::size_t count;
};
constexpr PartRows kPartRows[] = {
    {TeapotPart::Body, "bodyDeltas", kBodyRowCount},
    {TeapotPart::Handle, "handleDeltas", kPartRowCount},
    {TeapotPart::Spout, "spoutDeltas", kPartRowCount},
    {TeapotPart::Lid, "lidDeltas", kPartRowCount},
};

[[noreturn]] void refuse(const std::string& name, const PartRows& rows, int32_t row, float width, float first,
                         float last)
{
    throw DesignFile::Error(name + ": " + rows.field + " " + DesignFile::valueText(width) + " (row " +
                            std::to_string(row + 1) + ") is outside its slider's range (" +
                            DesignFile::valueText(first) + " to " + DesignFile::valueText(last) + ")");
}

// Every width is a number a slider can hold at all.
void checkWidths(TeapotProperties& design, const PartRows& rows, const std::string& name)
{
    for (std::size_t row = 0; row < rows.count; ++row) {
        const auto index = static_cast<int32_t>(row);
        const float width = PartRowSection::rowWidth(design, rows.part, index).load();
        if (!(width >= 0.0f && width <= ShowableDesign::kWidestRow)) {
            refuse(name, rows, index, width, 0.0f, ShowableDesign::kWidestRow);
        }
    }
}

// Every shown row lies within its slider's range.
void checkSliders(TeapotProperties& design, const PartRows& rows, const std::string& name)
{
    const std::optional<PartRowSection> section = PartRowSection::make(design, rows.part, false);
    if (!section) {
        return;
    }
    for (const PartRowSection::Row& row : section->rows) {
        const bool belowLowest = row.position < row.minimum && row.minimum > kLowestRowPosition;
        if (belowLowest || row.position > row.maximum) {
            refuse(name, rows, row.row, PartRowSection::rowWidth(design, rows.part, row.row).load(),
                   SliderUnits::value(row.minimum, row.kind), SliderUnits::value(row.maximum, row.kind));
        }
    }
}

} // namespace

void ShowableDesign::read(const std::string& path, TeapotProperties& record)
{
    TeapotProperties design;
    DesignFile::read(path, design, DesignFile::Checking::Strict);
    check(design, path);
    record.copyFrom(design);
}

void ShowableDesign::check(const TeapotProperties& design, const std::string& name)
{
    TeapotProperties copy;
    copy.copyFrom(design);
    for (const PartRows& rows : kPartRows) {
        checkWidths(copy, rows, name);
    }
    for (const PartRows& rows : kPartRows) {
        checkSliders(copy, rows, name);
    }
}
