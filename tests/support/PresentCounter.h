#pragma once

// Counts the frames the process presents while it lives: the present entry point is a loaded
// pointer, so it is wrapped on construction and restored on destruction.
class PresentCounter {
public:
    PresentCounter();
    ~PresentCounter();
    PresentCounter(const PresentCounter&) = delete;
    PresentCounter& operator=(const PresentCounter&) = delete;

    long frames() const;
    void reset();
};
