#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A command line from fuzz input: the arguments are the bytes between NUL bytes, after the
// program's name, as the system hands them over; no bytes, no argument.
class FuzzArguments {
public:
    FuzzArguments(const char* program, const uint8_t* data, std::size_t size)
    {
        words.emplace_back(program);
        if (size == 0) {
            finish();
            return;
        }
        std::string word;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == '\0') {
                words.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(data[i]);
            }
        }
        words.push_back(word);
        finish();
    }

    int argc() const { return static_cast<int>(words.size()); }
    const char* const* argv() const { return pointers.data(); }

private:
    void finish()
    {
        for (const std::string& w : words) {
            pointers.push_back(w.c_str());
        }
        pointers.push_back(nullptr);
    }

    std::vector<std::string> words;
    std::vector<const char*> pointers;
};
