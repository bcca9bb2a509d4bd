#pragma once

#include <ostream>

// Where a generation writes its console lines: standard output, unless the generation running on
// this thread was given a stream of its own (or none), so no caller has to mute standard output.
class ModelConsole {
public:
    static std::ostream& stream();

    // While it lives, this thread's generation lines go to `target`; a null target drops them.
    class Redirect {
    public:
        explicit Redirect(std::ostream* target);
        ~Redirect();
        Redirect(const Redirect&) = delete;
        Redirect& operator=(const Redirect&) = delete;

    private:
        std::ostream* previous;
    };
};
