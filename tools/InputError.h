#pragma once

#include <stdexcept>
#include <string>

// Bad input to teapotgen (properties file, options, dump directory): reported on one line of
// standard error, exit status 2, nothing written.
class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};
