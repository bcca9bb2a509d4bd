#pragma once

#include <assimp/scene.h>

#include <string>

// Writes a scene with one of the asset library's exporters through the safe write of
// FileReplacer: the exporter writes to memory, and its files (a text glTF has a second one for its
// buffer) replace those on the disk only once they are all written.
class SceneWriter {
public:
    // Throws std::runtime_error with the reason when the exporter or the write failed; the
    // previous files, if any, are then untouched.
    static void write(const aiScene& scene, const char* exporterId, const std::string& path);
};
