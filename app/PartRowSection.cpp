/*
 * Builds one part's control panel section from the panel's layout. The presets are stored into the
 * record before the layout is read, since each slider's position and range come from the widths
 * the record then holds.
 */
#include "app/PartRowSection.h"

#include "edit/PanelLayout.h"

std::atomic<float>& PartRowSection::rowWidth(TeapotProperties& record, TeapotPart part, int32_t row)
{
    return PanelLayout::rowWidth(record, part, row);
}

std::optional<PartRowSection> PartRowSection::make(TeapotProperties& record, TeapotPart part, bool storeFixedWidths)
{
    // Only this part's presets are stored, so the other parts keep their widths.
    if (storeFixedWidths) {
        for (const PanelLayout::Preset& preset : PanelLayout::presets(record)) {
            if (preset.part == part) {
                rowWidth(record, part, preset.row).store(preset.width);
            }
        }
    }
    const std::optional<PanelLayout::Section> shown = PanelLayout::section(record, part);
    // The layout has no section for the part's class.
    if (!shown) {
        return std::nullopt;
    }
    PartRowSection section;
    section.heading = shown->heading;
    section.spacerBeforeHeading = shown->spacerBeforeHeading;
    for (const PanelLayout::Row& row : shown->rows) {
        section.rows.push_back({row.stem, row.kind, row.row, row.position, row.minimum, row.maximum});
    }
    return section;
}
