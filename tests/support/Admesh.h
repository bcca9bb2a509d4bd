#pragma once

#include <gtest/gtest.h>

#include <stdio.h>

#include <array>
#include <cmath>
#include <string>

// admesh's report on an STL file, as the tests read it.
namespace Admesh {

// What the command prints on standard output.
inline std::string outputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer {};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        output += buffer.data();
    }
    pclose(pipe);
    return output;
}

// admesh's report on the file (KW_ADMESH is the program).
inline std::string reportOn(const std::string& path)
{
    return outputOf(std::string(KW_ADMESH) + " '" + path + "' 2>&1");
}

// The number after `label` and the colon in admesh's report.
inline double figure(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    if (at == std::string::npos) {
        ADD_FAILURE() << "admesh reports no '" << label << "':\n" << report;
        return std::nan("");
    }
    return std::stod(report.substr(report.find(':', at) + 1));
}

} // namespace Admesh
