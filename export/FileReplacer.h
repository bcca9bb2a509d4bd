#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Replaces a file's contents so that readers see either the old file or the whole new one: the
// bytes go to a temporary file in the same folder, which is renamed over the file only once they
// are all written and flushed to the disk.
class FileReplacer {
public:
    // Throws std::runtime_error with the reason when the file could not be written; the previous
    // file, if any, is then untouched and no temporary file is left behind.
    static void replaceContents(const std::string& path, const char* data, std::size_t size);

    struct Contents {
        std::string path;
        std::string bytes;
    };
    // Replaces files that belong together: none is replaced unless all of them could be written.
    // They are renamed into place in the order given.
    static void replaceContents(const std::vector<Contents>& files);
};
