#include "export/SceneWriter.h"

#include "export/FileReplacer.h"
#include "export/MemoryIOSystem.h"

#include <assimp/Exporter.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Hands the scene to the exporter as it is: only the steps the exporter itself insists on.
constexpr unsigned int kNoPreprocessing = 0;

// The files the named one refers to come first, so that it is renamed into place last.
std::vector<FileReplacer::Contents> inWritingOrder(MemoryIOSystem::Files& files, const std::string& path)
{
    std::vector<FileReplacer::Contents> ordered;
    for (auto& [name, bytes] : files) {
        if (name != path) {
            ordered.push_back({name, std::move(bytes)});
        }
    }
    ordered.push_back({path, std::move(files[path])});
    return ordered;
}

} // namespace

void SceneWriter::write(const aiScene& scene, const char* exporterId, const std::string& path)
{
    MemoryIOSystem::Files files;
    Assimp::Exporter exporter;
    // The exporter owns its file system and deletes it.
    exporter.SetIOHandler(new MemoryIOSystem(files));
    if (exporter.Export(&scene, exporterId, path, kNoPreprocessing) != AI_SUCCESS) {
        throw std::runtime_error(std::string("The ") + exporterId + " exporter failed: " + exporter.GetErrorString());
    }
    FileReplacer::replaceContents(inWritingOrder(files, path));
}
