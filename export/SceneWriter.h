#pragma once

#include <assimp/scene.h>

#include <string>

// Writes a scene with one of the asset library's exporters through the safe write of
// FileReplacer: the exporter writes to memory, and the file replaces the one on the disk only once
// it is all written. Always one file: a second one the exporter writes (a text glTF's buffer) is
// embedded in the first.
class SceneWriter {
public:
    // The file's bytes, as the exporter writes them for a file at `path`. Throws
    // std::runtime_error with the reason when the exporter failed.
    static std::string contentsOf(const aiScene& scene, const char* exporterId, const std::string& path);
    // Throws std::runtime_error with the reason when the exporter or the write failed; the
    // previous file, if any, is then untouched.
    static void write(const aiScene& scene, const char* exporterId, const std::string& path);
};
