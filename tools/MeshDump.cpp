/*
 * Saves the surface and control net lists as memory images in two phases. Each list first goes to
 * a file with a temporary suffix, and only when all of them are written are they renamed to their
 * final names. A failed write therefore leaves the files of an earlier run as they were.
 * prepareDirectory() is meant to run first and tries out file creation in the directory.
 */
#include "tools/MeshDump.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/InputError.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the dump files are little-endian memory images");

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporarySuffix = ".partial";

// Borrows a list's memory without owning it, so the vector must stay alive and unchanged until
// writeBytes() is done.
struct DumpFile {
    const char* name;
    const void* data;
    std::size_t bytes;
};

template <typename T>
DumpFile dumpFile(const char* name, const std::vector<T>& list)
{
    return DumpFile{name, list.data(), list.size() * sizeof(T)};
}

void writeBytes(const fs::path& path, const DumpFile& file)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    // An empty list may have a null data pointer, so the write is skipped, but opening has already
    // created a file of zero bytes.
    if (stream && file.bytes > 0) {
        stream.write(static_cast<const char*>(file.data), static_cast<std::streamsize>(file.bytes));
    }
    // Closing flushes the buffer, so a full disk may only show here; the check has to come after
    // it.
    stream.close();
    if (!stream) {
        throw InputError(path.string() + ": cannot be written");
    }
}

} // namespace

void MeshDump::prepareDirectory(const std::string& directory)
{
    const fs::path path(directory);
    std::error_code error;
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path)) {
        throw InputError(directory + ": cannot be used as dump directory" +
                         (error ? ": " + error.message() : std::string(": not a directory")));
    }
    const fs::path probe = path / (std::string("surface_vertices.bin") + kTemporarySuffix);
    {
        // The inner scope closes the probe before it is removed, which some platforms require.
        std::ofstream stream(probe, std::ios::binary | std::ios::trunc);
        if (!stream) {
            throw InputError(directory + ": cannot be written");
        }
    }
    fs::remove(probe, error);
}

void MeshDump::write(const std::string& directory, const VertexLists& vertexLists, const IndexLists& indexLists)
{
    const std::array<DumpFile, 4> files = {
        dumpFile("surface_vertices.bin", vertexLists[kSurfaceList]),
        dumpFile("surface_indices.bin", indexLists[kSurfaceList]),
        dumpFile("net_vertices.bin", vertexLists[kControlNetList]),
        dumpFile("net_indices.bin", indexLists[kControlNetList]),
    };
    const fs::path path(directory);
    std::error_code ignored;
    // Written under temporary names and renamed once all four are complete.
    try {
        for (const DumpFile& file : files) {
            writeBytes(path / (std::string(file.name) + kTemporarySuffix), file);
        }
    } catch (const InputError&) {
        // Files not reached yet are removed too: a missing one is no error, and the error_code
        // overload does not throw for file system errors.
        for (const DumpFile& file : files) {
            fs::remove(path / (std::string(file.name) + kTemporarySuffix), ignored);
        }
        throw;
    }
    for (const DumpFile& file : files) {
        std::error_code error;
        // Replaces an existing file of that name; both names lie in one directory, so no data is
        // copied.
        fs::rename(path / (std::string(file.name) + kTemporarySuffix), path / file.name, error);
        if (error) {
            throw InputError((path / file.name).string() + ": cannot be written: " + error.message());
        }
    }
}
