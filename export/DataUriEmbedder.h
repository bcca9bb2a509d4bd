#pragma once

#include <string>

// Folds a file that a glTF text file refers to by name (its buffer) into the text itself, as a
// base64 data URI, so that the export is one file: one name to ask about before replacing it, and
// nothing beside it to overwrite or leave behind.
class DataUriEmbedder {
public:
    static std::string base64(const std::string& bytes);

    // The text with the reference `"uri": "<name>"` replaced by the bytes' data URI. Throws
    // std::runtime_error when the text has no such reference.
    static std::string embed(const std::string& text, const std::string& name, const std::string& bytes);
};
