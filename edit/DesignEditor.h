#pragma once

#include "edit/SliderKind.h"
#include "model/TeapotProperties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DesignDocument;

// The one writer of the design: every change of the shared record (a slider, a drag in the view,
// a key, Open, Recover, New Teapot, Reset Values, Undo, Redo) is a call here. It keeps the steps
// to undo in the document's history (designs only), couples the spout's attachment row to the
// body's height, and tells its listeners what changed.
//
// A value set outside a drag is one step; a drag, however many values it sets, is one step when
// it ends, and nothing when it is cancelled.
class DesignEditor {
public:
    using Listener = std::function<void()>;
    // One value changed (by the edit, or by the coupling that followed it).
    using ValueListener = std::function<void(SliderKind kind, int32_t row)>;
    // Runs a task once the current event is handled; a whole new design is settled there, since
    // the control that asked for it may be among those its new rows replace.
    using Deferral = std::function<void(std::function<void()>)>;

    explicit DesignEditor(DesignDocument& document, Deferral later = runNow);
    ~DesignEditor();
    DesignEditor(const DesignEditor&) = delete;
    DesignEditor& operator=(const DesignEditor&) = delete;

    static void runNow(std::function<void()> task) { task(); }

    const TeapotProperties& design() const;
    // The value a slider of this kind and row edits, in the record's units.
    float value(SliderKind kind, int32_t row) const;

    // Stores one value (attachment rows rounded to whole rows); outside a drag it is a step.
    void setValue(SliderKind kind, int32_t row, float value);

    // A drag of one row (a slider's thumb, a handle in the view) begins; its values are one step.
    void beginDrag();
    void endDrag();
    // The design goes back to what it was when the drag began; no step is made.
    void cancelDrag();
    bool dragging() const { return dragStart != nullptr; }
    // False while the body is lower than its full height and the spout's row is kept for its return.
    bool spoutMoveFullRange() const { return fullRange; }

    // A whole new design (New Teapot, Open, Recover). Unless the widths are kept as they are (a
    // design read from a file), the widths its sections fix are stored with it, in the same step.
    void replaceDesign(const TeapotProperties& design, bool keepWidths = false);
    // Every value back to its default; classes and modes stay.
    void resetValues();
    // The view flags: shown at once, never a step.
    void toggleShowControlPoints();
    void toggleShowOriginal();

    // Puts the design of the step before (after) into the record; false when there is none.
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;

    // The spout's coupling to the height starts over from the design as it is: nothing remembered
    // from an earlier design may come back.
    void restartCoupling();

    // After every change of the design.
    void onDesignChanged(Listener listener);
    // After setValue, for the value set and for a value the coupling changed with it.
    void onValueChanged(ValueListener listener);
    // After a whole design came in (replace, reset, undo, redo): the panel's rows may differ.
    void onRowsChanged(Listener listener);
    // After every change of what Undo and Redo can do, of the unsaved mark or the file.
    void onUndoStateChanged(Listener listener);

private:
    void store(SliderKind kind, int32_t row, float value);
    void coupleSpoutMoveToHeight();
    void settleNewDesign();
    void changed(SliderKind kind, int32_t row);
    void commit();

    DesignDocument& document;
    TeapotProperties& record;
    Deferral later;
    std::unique_ptr<TeapotProperties> dragStart;
    // The spout's row as the person last set it while the body is lower than its full height.
    int32_t savedSpoutMove = 0;
    bool fullRange = true;
    std::vector<Listener> rowsListeners;
    std::vector<ValueListener> valueListeners;
};
