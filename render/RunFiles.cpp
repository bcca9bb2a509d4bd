/*
 * Turns a relative path into an ordered list of candidates, picks the first regular file and reads
 * it whole. Lookups use the error_code overloads, so a candidate that cannot be examined is passed
 * over like a missing one. Nothing is cached: each call searches again.
 */
#include "render/RunFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSelfExecutable = "/proc/self/exe";
// Where an installed program (PREFIX/bin/kettlewright) keeps its run files.
constexpr const char* kInstalledDataDirectory = "share/kettlewright";

std::string joined(const std::vector<std::string>& paths)
{
    std::string text;
    for (const std::string& path : paths) {
        text += (text.empty() ? "" : ", ") + path;
    }
    return text;
}

} // namespace

std::string RunFiles::executableDirectory()
{
    std::error_code error;
    const fs::path executable = fs::read_symlink(kSelfExecutable, error);
    return error ? std::string() : executable.parent_path().string();
}

std::vector<std::string> RunFiles::candidates(const std::string& relative)
{
    std::vector<std::string> paths{relative};
    const std::string beside = executableDirectory();
    // Without a known executable folder only the working directory is tried.
    if (!beside.empty()) {
        paths.push_back((fs::path(beside) / relative).string());
        // For an executable in /opt/k/bin, a.png is sought as /opt/k/bin/a.png and then as
        // /opt/k/share/kettlewright/a.png.
        paths.push_back((fs::path(beside).parent_path() / kInstalledDataDirectory / relative).string());
    }
    return paths;
}

std::string RunFiles::find(const std::string& relative, const std::string& failure)
{
    const std::vector<std::string> paths = candidates(relative);
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            return path;
        }
    }
    throw std::runtime_error(failure + " (not found; tried " + joined(paths) + ")");
}

std::vector<char> RunFiles::read(const std::string& relative, const std::string& failure)
{
    const std::string path = find(relative, failure);
    std::error_code error;
    // On failure this returns the largest uintmax_t, so the error must be checked before the size
    // is used to allocate.
    const std::uintmax_t size = fs::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file.is_open()) {
        throw std::runtime_error(failure + " (cannot read " + path + ")");
    }
    std::vector<char> contents(static_cast<std::size_t>(size));
    file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    // A file that shrank after its size was taken ends the read early; one that grew is cut at the
    // size taken.
    if (static_cast<std::uintmax_t>(file.gcount()) != size) {
        throw std::runtime_error(failure + " (short read: " + std::to_string(file.gcount()) + " of " +
                                 std::to_string(size) + " bytes of " + path + ")");
    }
    return contents;
}
