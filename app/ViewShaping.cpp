/*
 * Turns cursor positions into row edits and builds the overlay from the same state. The layout
 * supplies the rows and the generation supplies the points; whenever either changes, the handles
 * are collected again from both, so the two may arrive in any order. Picking maps the cursor to a
 * handle, then to its row and patch point. Hover and selection are kept as places and looked up
 * again when used, while a press carries its own copy of the row. A drag reads and writes widths
 * through the editor and never touches the points here: the handles move once new points are
 * shown.
 */
#include "app/ViewShaping.h"

#include "edit/DesignEditor.h"
#include "edit/SliderUnits.h"
#include "model/PatchTables.h"

#include <algorithm>
#include <cmath>

ViewShaping::ViewShaping(DesignEditor& editor) : editor(editor) {}

void ViewShaping::showLayout(const PanelLayout& layout)
{
    rows.clear();
    for (const PanelLayout::Section& section : layout.sections) {
        for (const PanelLayout::Row& slider : section.rows) {
            rows.push_back({ControlRow::of(section.part, slider.row), slider.stem, slider, ""});
        }
        for (const PanelLayout::DerivedRow& derived : section.derivedRows) {
            rows.push_back({ControlRow::of(section.part, derived.row), derived.stem, std::nullopt, derived.reason()});
        }
    }
    collectHandles();
}

void ViewShaping::showPoints(const std::vector<Vertex>& patchPoints, bool canShape)
{
    points = patchPoints;
    // Handle entries index the points directly, so any count other than the full patch table
    // leaves nothing to shape.
    shapeable = canShape && points.size() == kPatchIndexCount;
    if (!shapeable) {
        if (pressed) {
            // The press is still held here, so this takes the drag back and leaves the selection
            // to the reset below.
            cancel();
        }
        hovered.reset();
        selected.reset();
    }
    collectHandles();
}

// One row may give several handles. Both lists grow together, so an index into one is valid in the
// other; the row indices hold only until the rows are rebuilt.
void ViewShaping::collectHandles()
{
    rowHandles.clear();
    handleEntries.clear();
    if (!shapeable) {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t entry : rows[i].place.pointEntries()) {
            rowHandles.push_back({points[entry].pos, static_cast<int>(i)});
            handleEntries.push_back(entry);
        }
    }
}

std::optional<std::pair<int, std::size_t>> ViewShaping::rowAt(const ViewCamera& camera, double x, double y) const
{
    const std::optional<PickedHandle> picked = RowPicker::pick(rowHandles, camera, x, y);
    if (!picked) {
        return std::nullopt;
    }
    return std::pair{picked->row, handleEntries[picked->handle]};
}

// Null also for a place the current layout no longer has. The pointer is into the row list, so a
// new layout invalidates it.
const ViewShaping::Row* ViewShaping::findRow(const std::optional<ControlRow>& place) const
{
    if (!place) {
        return nullptr;
    }
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.place == *place; });
    return found == rows.end() ? nullptr : &*found;
}

bool ViewShaping::hover(const ViewCamera& camera, double x, double y)
{
    const auto under = rowAt(camera, x, y);
    const std::optional<ControlRow> now =
        under ? std::optional<ControlRow>(rows[static_cast<std::size_t>(under->first)].place) : std::nullopt;
    // Places are compared, not handles: moving between two handles of one row is no change.
    const bool changed = !(now == hovered);
    hovered = now;
    return changed;
}

bool ViewShaping::leave()
{
    const bool changed = hovered.has_value();
    hovered.reset();
    return changed;
}

bool ViewShaping::press(const ViewCamera& camera, double x, double y)
{
    pressed.reset();
    const auto under = rowAt(camera, x, y);
    if (!under) {
        selected.reset();
        return false;
    }
    const Row& row = rows[static_cast<std::size_t>(under->first)];
    // The row is copied, so a new layout during the press cannot pull it away. A derived row gets
    // no drag, so its press can only end as a click or be cancelled.
    Press held{row, std::nullopt, x, y};
    if (row.slider) {
        const PanelLayout::Row& slider = *row.slider;
        held.drag.emplace(RowGrab::of(row.place, points, under->second, slider.value(slider.minimum),
                                      slider.value(slider.maximum)));
    }
    pressed = std::move(held);
    hovered = row.place;
    return true;
}

void ViewShaping::drag(const ViewCamera& camera, double x, double y)
{
    if (!pressed || !pressed->drag) {
        return;
    }
    if (!pressed->moved) {
        // Measured from the press point, and only until first crossed: a move of (2, 2) is about
        // 2.83 pixels and still a click, (3, 0) starts the drag. After that, coming back near the
        // start keeps dragging.
        if (std::hypot(x - pressed->x, y - pressed->y) < kDragThresholdPixels) {
            return;
        }
        editor.beginDrag();
        pressed->moved = true;
    }
    const Row& row = pressed->row;
    const float width = sliderValue(row, pressed->drag->widthFor(camera.rayThrough(x, y)));
    // Moves that stay on the same slider position send no further edit.
    if (width != currentValue(row)) {
        editor.setValue(row.slider->kind, row.slider->row, width);
    }
}

void ViewShaping::release()
{
    if (!pressed) {
        return;
    }
    const Press held = std::move(*pressed);
    // Cleared before the editor is called, so that a call back into this class finds no press
    // held.
    pressed.reset();
    if (held.moved) {
        editor.endDrag();
    } else {
        selected = held.row.place;
    }
}

bool ViewShaping::cancel()
{
    if (pressed) {
        const bool moved = pressed->moved;
        pressed.reset();
        if (moved) {
            editor.cancelDrag();
        }
        return true;
    }
    const bool hadSelection = selected.has_value();
    selected.reset();
    return hadSelection;
}

bool ViewShaping::page(int pages)
{
    const Row* row = findRow(selected);
    if (pressed || row == nullptr || !row->slider) {
        return false;
    }
    const PanelLayout::Row& slider = *row->slider;
    const int32_t position = std::clamp(SliderUnits::position(currentValue(*row), slider.kind), slider.minimum,
                                        slider.maximum);
    // Clamped, so the last page may be short: with a maximum of 100 and a page of 10, position 95
    // goes to 100. Another page from there changes nothing and returns false without an edit.
    const int32_t paged = std::clamp(position + pages * slider.pageSize, slider.minimum, slider.maximum);
    if (paged == position) {
        return false;
    }
    editor.setValue(slider.kind, slider.row, slider.value(paged));
    return true;
}

float ViewShaping::currentValue(const Row& row) const
{
    return editor.value(row.slider->kind, row.slider->row);
}

float ViewShaping::sliderValue(const Row& row, float value) const
{
    const PanelLayout::Row& slider = *row.slider;
    return slider.value(std::clamp(SliderUnits::position(value, slider.kind), slider.minimum, slider.maximum));
}

std::string ViewShaping::statusText() const
{
    // A held row wins over the hovered one, and its value is read from the editor each time, so
    // the text follows the drag.
    const Row* row = pressed ? &pressed->row : findRow(hovered);
    if (row == nullptr) {
        return "";
    }
    if (!row->slider) {
        return row->stem + ": " + row->reason;
    }
    const PanelLayout::Row& slider = *row->slider;
    const int32_t position =
        std::clamp(SliderUnits::position(currentValue(*row), slider.kind), slider.minimum, slider.maximum);
    return PanelLayout::labelText(row->stem, SliderUnits::value(position, slider.kind));
}

ViewOverlay ViewShaping::overlay() const
{
    ViewOverlay overlay;
    if (!shapeable) {
        return overlay;
    }
    const std::optional<ControlRow> under = pressed ? std::optional<ControlRow>(pressed->row.place) : hovered;
    // An empty optional equals no place, so with nothing hovered or selected no row is lit.
    const auto lit = [&](const ControlRow& place) { return place == under || place == selected; };
    for (std::size_t i = 0; i < rowHandles.size(); ++i) {
        const Row& row = rows[static_cast<std::size_t>(rowHandles[i].row)];
        const bool free = row.slider.has_value();
        const HandleLook look = lit(row.place) ? (free ? HandleLook::HighlightedFree : HandleLook::HighlightedDerived)
                                               : (free ? HandleLook::Free : HandleLook::Derived);
        overlay.handles.push_back({rowHandles[i].position, look});
    }
    for (const Row& row : rows) {
        if (!lit(row.place)) {
            continue;
        }
        for (const std::array<std::size_t, 4>& curve : row.place.curveEntries()) {
            overlay.highlightedCurves.push_back(
                {points[curve[0]].pos, points[curve[1]].pos, points[curve[2]].pos, points[curve[3]].pos});
        }
    }
    return overlay;
}
