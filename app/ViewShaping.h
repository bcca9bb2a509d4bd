#pragma once

#include "edit/PanelLayout.h"
#include "edit/RowDrag.h"
#include "edit/RowPicker.h"
#include "edit/ViewCamera.h"
#include "model/ControlRow.h"
#include "model/Vertex.h"
#include "render/ViewOverlay.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DesignEditor;

// Shaping the teapot in the view, as plain values: the rows of the control net that the panel
// offers (from its layout: a handle exists exactly where a slider does, and hollow where continuity
// sets the row instead), which row is under the cursor and which is selected, and a drag of a row's
// width, whose edits go to the editor like a slider's. The drawing panel turns mouse and keys into
// these calls; the renderer draws the overlay it makes.
class ViewShaping {
public:
    explicit ViewShaping(DesignEditor& editor);

    // The panel's rows changed (a new design, undo, redo): the rows and their ranges follow. A drag
    // in progress keeps the range it started with.
    void showLayout(const PanelLayout& layout);
    // The points of the last generation; none while the net is hidden or the original is shown,
    // and then there is nothing to shape.
    void showPoints(const std::vector<Vertex>& patchPoints, bool shapeable);

    // The cursor moved with no button held: true when another row (or none) is under it now.
    bool hover(const ViewCamera& camera, double x, double y);
    // The cursor left the view: no row is under it. True when one was.
    bool leave();
    // A left press: true when it took a handle, so that the view does not turn. A press away from
    // every handle clears the selection.
    bool press(const ViewCamera& camera, double x, double y);
    // The cursor moved with the button held after a press on a handle: a free row's width follows.
    void drag(const ViewCamera& camera, double x, double y);
    // The button went up: a drag is one step; a press without motion selects the row.
    void release();
    // Escape or a lost capture: a drag's row goes back as it was and the drag ends. Without a
    // press held, Escape clears the selection. True when something changed.
    bool cancel();
    // Page Up (+1) or Page Down (-1) on the selected free row: one page of its slider, one step.
    // False when no free row is selected.
    bool page(int pages);

    // Whether a press on a handle is held (a drag may follow).
    bool holding() const { return pressed.has_value(); }
    // The row under the cursor (or held), as its slider's label shows it, or why it has none;
    // empty away from the handles.
    std::string statusText() const;
    // The handles, and the row under the cursor and the selected row highlighted.
    ViewOverlay overlay() const;
    // Every handle, for picking.
    const std::vector<RowHandle>& handles() const { return rowHandles; }

private:
    struct Row {
        ControlRow place;
        std::string stem;
        // The slider of a free row; none for a row that continuity (or the rim) sets.
        std::optional<PanelLayout::Row> slider;
        std::string reason;
    };
    // A press on a handle: the row as it was then, and its drag if the row is free.
    struct Press {
        Row row;
        std::optional<RowDrag> drag;
        double x;
        double y;
        bool moved = false;
    };

    // A press becomes a drag once the cursor has gone this far: a click that trembles still selects.
    static constexpr double kDragThresholdPixels = 3.0;

    // The row of the handle under the cursor, and which patch point the handle is.
    std::optional<std::pair<int, std::size_t>> rowAt(const ViewCamera& camera, double x, double y) const;
    const Row* findRow(const std::optional<ControlRow>& place) const;
    void collectHandles();
    float currentValue(const Row& row) const;
    // The value of the slider position nearest `value`, so that the record holds what the slider shows.
    float sliderValue(const Row& row, float value) const;

    DesignEditor& editor;
    std::vector<Row> rows;
    std::vector<Vertex> points;
    bool shapeable = false;
    std::vector<RowHandle> rowHandles;
    std::vector<std::size_t> handleEntries; // beside rowHandles: which patch point each one is
    // Rows by place, so that they survive a new layout.
    std::optional<ControlRow> hovered;
    std::optional<ControlRow> selected;
    std::optional<Press> pressed;
};
