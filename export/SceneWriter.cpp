#include "export/SceneWriter.h"

#include "export/DataUriEmbedder.h"
#include "export/FileReplacer.h"
#include "export/MemoryIOSystem.h"

#include <assimp/Exporter.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Hands the scene to the exporter as it is: only the steps the exporter itself insists on.
constexpr unsigned int kNoPreprocessing = 0;

// The named file with every other file the exporter wrote folded into it (a text glTF's buffer).
std::string singleFile(MemoryIOSystem::Files& files, const std::string& path)
{
    std::string text = std::move(files[path]);
    for (const auto& [name, bytes] : files) {
        if (name != path) {
            const std::string relative = std::filesystem::path(name).filename().string();
            text = DataUriEmbedder::embed(text, relative, bytes);
        }
    }
    return text;
}

} // namespace

std::string SceneWriter::contentsOf(const aiScene& scene, const char* exporterId, const std::string& path)
{
    MemoryIOSystem::Files files;
    Assimp::Exporter exporter;
    // The exporter owns its file system and deletes it.
    exporter.SetIOHandler(new MemoryIOSystem(files));
    if (exporter.Export(&scene, exporterId, path, kNoPreprocessing) != AI_SUCCESS) {
        throw std::runtime_error(std::string("The ") + exporterId + " exporter failed: " + exporter.GetErrorString());
    }
    return singleFile(files, path);
}

void SceneWriter::write(const aiScene& scene, const char* exporterId, const std::string& path)
{
    const std::string contents = contentsOf(scene, exporterId, path);
    FileReplacer::replaceContents(path, contents.data(), contents.size());
}
