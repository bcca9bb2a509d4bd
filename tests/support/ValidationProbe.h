#pragma once

#include "tests/support/ValidationLog.h"

#include <string>

// Proves that validation is really on before any test trusts "no validation message": the layer is
// listed, an instance loads it, and a deliberately invalid query reaches the log. Without this, a
// missing layer or a log route that writes nowhere would let every such assertion pass.
class ValidationProbe {
public:
    // "" when the layer and its log work; otherwise what is missing. The probe's own message is
    // in the log afterwards: callers start reading the log after it.
    static std::string check(const ValidationLog& log);
};
