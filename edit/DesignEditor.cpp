/*
 * Changes to the design go into the document's record, are announced to listeners and are closed
 * as undo steps. A single value is stored, coupled to the spout if it is the height, and committed
 * at once unless a drag is open; dragStart, the copy taken at the drag's start, is also what marks
 * one. Whole designs are copied in at once, but their rows and coupling are settled in a deferred
 * task. savedSpoutMove and fullRange carry the coupling from one height change to the next.
 */
#include "edit/DesignEditor.h"

#include "edit/PanelLayout.h"
#include "model/DesignDocument.h"


DesignEditor::DesignEditor(DesignDocument& document, Deferral later)
    : document(document), record(document.record()), later(std::move(later))
{
    restartCoupling();
}

DesignEditor::~DesignEditor() = default;

const TeapotProperties& DesignEditor::design() const
{
    return record;
}

float DesignEditor::value(SliderKind kind, int32_t row) const
{
    return PanelLayout::value(record, kind, row);
}

// The value is in the record before listeners hear of it, so reading value() gives them the new
// one. The coupling runs before the commit, so a moved spout row shares the height's step.
void DesignEditor::setValue(SliderKind kind, int32_t row, float value)
{
    store(kind, row, value);
    changed(kind, row);
    if (kind == HeightScale) {
        coupleSpoutMoveToHeight();
    }
    document.changed();
    if (!dragging()) {
        commit();
    }
}

void DesignEditor::store(SliderKind kind, int32_t row, float value)
{
    PanelLayout::setValue(record, kind, row, value);
    // With the range shortened, a row set by hand replaces the remembered one, read back as
    // rounded.
    if (kind == SpoutMove && !fullRange) {
        savedSpoutMove = record.spoutMove.load();
    }
}

// A body lower than its full height offers the spout only its upper rows; the row the person
// chose comes back with the full height.
void DesignEditor::coupleSpoutMoveToHeight()
{
    std::atomic<int32_t>& spoutMove = record.spoutMove;
    if (PanelLayout::spoutRowsShortened(record)) {
        // Saved just on the way from full to short; saving again later would keep the clamped row.
        // If the short range ended at 3, a chosen 5 would become 3 and still return as 5.
        if (fullRange) {
            savedSpoutMove = spoutMove.load();
            fullRange = false;
        }
        const int32_t lastRow = PanelLayout::spoutMoveMaximum(record);
        if (spoutMove.load() > lastRow) {
            spoutMove.store(lastRow);
            changed(SpoutMove, 0);
        }
    } else if (!fullRange) {
        spoutMove.store(savedSpoutMove);
        fullRange = true;
        changed(SpoutMove, 0);
    }
}

// A new design starts its coupling afresh: nothing remembered from an earlier one may come back.
void DesignEditor::restartCoupling()
{
    savedSpoutMove = record.spoutMove.load();
    fullRange = !PanelLayout::spoutRowsShortened(record);
}

void DesignEditor::beginDrag()
{
    if (dragging()) {
        return;
    }
    dragStart = std::make_unique<TeapotProperties>();
    dragStart->copyFrom(record);
}

void DesignEditor::endDrag()
{
    dragStart.reset();
    commit();
}

void DesignEditor::cancelDrag()
{
    if (!dragging()) {
        return;
    }
    // Moving the copy out ends the drag before the listeners run.
    const std::unique_ptr<TeapotProperties> start = std::move(dragStart);
    record.copyFrom(*start);
    restartCoupling();
    for (const Listener& listener : rowsListeners) {
        listener();
    }
    document.changed();
}

// An open drag is closed as its own step first. The presets are stored before the task's commit,
// so they share the new design's step. The task captures this, so the editor must outlive it; the
// caller's design is no longer needed then.
void DesignEditor::replaceDesign(const TeapotProperties& design, bool keepWidths)
{
    endDrag();
    record.copyFrom(design);
    document.stateChanged();
    later([this, keepWidths] {
        if (!keepWidths) {
            PanelLayout::applyPresets(record);
        }
        settleNewDesign();
        commit();
    });
}

void DesignEditor::resetValues()
{
    // Classes and modes are carried over first, since the presets applied by replaceDesign depend
    // on them.
    TeapotProperties defaults;
    for (std::size_t p = 0; p < kTeapotPartCount; ++p) {
        defaults.continuityClass[p].store(record.continuityClass[p].load());
        defaults.constructionMode[p].store(record.constructionMode[p].load());
    }
    replaceDesign(defaults);
}

void DesignEditor::toggleShowControlPoints()
{
    record.showControlPoints.store(!record.showControlPoints.load());
    document.changed();
}

void DesignEditor::toggleShowOriginal()
{
    record.showOriginal.store(!record.showOriginal.load());
    document.changed();
}

bool DesignEditor::undo()
{
    endDrag();
    if (!document.undo()) {
        return false;
    }
    // No commit here: the design came out of the history.
    later([this] { settleNewDesign(); });
    return true;
}

bool DesignEditor::redo()
{
    endDrag();
    if (!document.redo()) {
        return false;
    }
    later([this] { settleNewDesign(); });
    return true;
}

bool DesignEditor::canUndo() const
{
    return document.canUndo();
}

bool DesignEditor::canRedo() const
{
    return document.canRedo();
}

// The rows follow the new design first, then everything that shows the design.
void DesignEditor::settleNewDesign()
{
    restartCoupling();
    for (const Listener& listener : rowsListeners) {
        listener();
    }
    document.changed();
}

void DesignEditor::changed(SliderKind kind, int32_t row)
{
    for (const ValueListener& listener : valueListeners) {
        listener(kind, row);
    }
}

void DesignEditor::commit()
{
    document.commitStep();
}

void DesignEditor::onDesignChanged(Listener listener)
{
    document.onDesignChanged(std::move(listener));
}

void DesignEditor::onValueChanged(ValueListener listener)
{
    valueListeners.push_back(std::move(listener));
}

void DesignEditor::onRowsChanged(Listener listener)
{
    rowsListeners.push_back(std::move(listener));
}

void DesignEditor::onUndoStateChanged(Listener listener)
{
    document.onStateChanged(std::move(listener));
}
