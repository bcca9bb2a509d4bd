#pragma once

#include <stdexcept>

// Thrown when the person cancelled an export on its way: nothing was written and nothing is to be
// reported as a failure.
class ExportCancelled : public std::runtime_error {
public:
    ExportCancelled()
        : std::runtime_error("the export was cancelled")
    {
    }
};
