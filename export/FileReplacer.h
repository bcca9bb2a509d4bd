#pragma once

#include <cstddef>
#include <string>

// Replaces a file's contents so that readers see either the old file or the whole new one: the
// bytes go to a temporary file in the same folder, which is renamed over the file only once they
// are all written and flushed to the disk.
class FileReplacer {
public:
    // Throws std::runtime_error with the reason when the file could not be written; the previous
    // file, if any, is then untouched and no temporary file is left behind.
    static void replaceContents(const std::string& path, const char* data, std::size_t size);
};
