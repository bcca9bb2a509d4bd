#pragma once

#include <assimp/scene.h>

#include <string>

// Writes a scene with one of the asset library's exporters through the safe write of
// FileReplacer: the exporter writes to memory, and the file replaces the one on the disk only once
// it is all written. Always one file: a second one the exporter writes (a text glTF's buffer) is
// embedded in the first.
class SceneWriter {
public:
    // Throws std::runtime_error with the reason when the exporter or the write failed; the
    // previous file, if any, is then untouched.
    static void write(const aiScene& scene, const char* exporterId, const std::string& path);
};
