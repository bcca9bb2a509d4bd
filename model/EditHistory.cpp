/*
 * Keeps full copies of the record in a deque, with `current` marking the one in force. commit
 * appends behind it, undo and redo move it and copy that state out. `states` is never empty and
 * `current` stays a valid index.
 */
#include "model/EditHistory.h"

#include <cstring>
#include <iterator>
#include <type_traits>

namespace {

using Flag = std::atomic<bool> TeapotProperties::*;
constexpr Flag kViewFlags[] = {&TeapotProperties::showOriginal, &TeapotProperties::showControlPoints};

template <typename Member>
bool isViewFlag(Member member)
{
    // Pointers to members of other types cannot be compared with a Flag, so the loop is compiled
    // for flags only.
    if constexpr (std::is_same_v<Member, Flag>) {
        for (Flag flag : kViewFlags) {
            if (member == flag) {
                return true;
            }
        }
    }
    return false;
}

template <typename T>
bool sameBits(const std::atomic<T>& a, const std::atomic<T>& b)
{
    const T x = a.load();
    const T y = b.load();
    // Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals an identical NaN.
    return std::memcmp(&x, &y, sizeof x) == 0;
}

template <typename T, std::size_t N>
bool sameBits(const std::array<std::atomic<T>, N>& a, const std::array<std::atomic<T>, N>& b)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!sameBits(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<TeapotProperties> copyOf(const TeapotProperties& record)
{
    auto copy = std::make_unique<TeapotProperties>();
    copy->copyFrom(record);
    return copy;
}

} // namespace

EditHistory::EditHistory(std::size_t stepLimit) : stepLimit(stepLimit)
{
    reset(TeapotProperties());
}

void EditHistory::reset(const TeapotProperties& record)
{
    states.clear();
    states.push_back(copyOf(record));
    current = 0;
}

bool EditHistory::commit(const TeapotProperties& record)
{
    if (sameDesign(record, *states[current])) {
        return false;
    }
    // Only ever shrinks, since `current` is a valid index; this discards the redoable states.
    states.resize(current + 1);
    states.push_back(copyOf(record));
    // One more than the limit because the starting state is no step: a limit of 2 keeps 3 states.
    if (states.size() > stepLimit + 1) {
        states.pop_front();
    }
    current = states.size() - 1;
    return true;
}

bool EditHistory::canUndo() const
{
    return current > 0;
}

bool EditHistory::canRedo() const
{
    return current + 1 < states.size();
}

void EditHistory::undo(TeapotProperties& record)
{
    if (canUndo()) {
        --current;
        restore(record);
    }
}

void EditHistory::redo(TeapotProperties& record)
{
    if (canRedo()) {
        ++current;
        restore(record);
    }
}

bool EditHistory::sameDesign(const TeapotProperties& a, const TeapotProperties& b)
{
    bool same = true;
    TeapotProperties::forEachField([&](const char*, auto member) {
        same = same && (isViewFlag(member) || sameBits(a.*member, b.*member));
    });
    return same;
}

void EditHistory::restore(TeapotProperties& record) const
{
    // copyFrom overwrites the view flags too, so they are saved first and put back afterwards.
    bool view[std::size(kViewFlags)] {};
    for (std::size_t i = 0; i < std::size(kViewFlags); ++i) {
        view[i] = (record.*kViewFlags[i]).load();
    }
    record.copyFrom(*states[current]);
    for (std::size_t i = 0; i < std::size(kViewFlags); ++i) {
        (record.*kViewFlags[i]).store(view[i]);
    }
}
