#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "model/TeapotProperties.h"

// The undoable steps of an editing session, kept as the record's state after each step. Only the
// design counts: the view flags (showOriginal, showControlPoints) are neither steps nor undone, so
// undo and redo leave them as the user set them. The oldest steps are dropped past the limit.
class EditHistory {
public:
    static constexpr std::size_t kStepLimit = 1000;

    explicit EditHistory(std::size_t stepLimit = kStepLimit);

    // Starts afresh at the record: nothing to undo or redo.
    void reset(const TeapotProperties& record);

    // Ends a step at the record as it is now. A record whose design equals the current state is no
    // step and records nothing (returns false). A new step drops what could be redone.
    bool commit(const TeapotProperties& record);

    bool canUndo() const;
    bool canRedo() const;
    // Puts the design before the current step (after the next one) into the record; does nothing
    // when there is no such step.
    void undo(TeapotProperties& record);
    void redo(TeapotProperties& record);

    // Whether two records hold the same design, bit for bit, whatever their view flags.
    static bool sameDesign(const TeapotProperties& a, const TeapotProperties& b);

private:
    void restore(TeapotProperties& record) const;

    std::size_t stepLimit;
    std::deque<std::unique_ptr<TeapotProperties>> states; // the first is the state before every step
    std::size_t current = 0;
};
