#include "model/ModelConsole.h"

#include <iostream>

namespace {

// A stream without a buffer: every write fails quietly.
thread_local std::ostream discarded(nullptr);
thread_local std::ostream* current = nullptr;

} // namespace

std::ostream& ModelConsole::stream()
{
    return current != nullptr ? *current : std::cout;
}

ModelConsole::Redirect::Redirect(std::ostream* target) : previous(current)
{
    current = target != nullptr ? target : &discarded;
}

ModelConsole::Redirect::~Redirect()
{
    current = previous;
}
