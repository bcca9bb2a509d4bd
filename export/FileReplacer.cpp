#include "export/FileReplacer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

// Leftovers of a crashed run keep their names; a fresh name is tried instead.
constexpr int kNameAttempts = 100;
// Like any new file: the process's umask decides what is taken away.
constexpr mode_t kNewFileMode = 0666;

std::runtime_error systemFailure(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// The open temporary file; removed again unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
        const std::string stem = (folder / ("." + target.filename().string() + ".")).string();
        for (int attempt = 0; attempt < kNameAttempts && descriptor < 0; ++attempt) {
            path = stem + std::to_string(getpid()) + "-" + std::to_string(attempt);
            descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
            if (descriptor < 0 && errno != EEXIST) {
                break;
            }
        }
        if (descriptor < 0) {
            throw systemFailure("Cannot create a file in the folder \"" + folder.string() + "\"");
        }
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile()
    {
        if (descriptor >= 0) {
            close(descriptor);
        }
        if (!renamed) {
            unlink(path.c_str());
        }
    }

    void write(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                throw systemFailure("Cannot write the file");
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    // A crash or power cut after the rename must not leave an empty file where the old one was.
    void flushAndClose()
    {
        if (fsync(descriptor) != 0) {
            throw systemFailure("Cannot write the file");
        }
        const int closing = descriptor;
        descriptor = -1;
        if (close(closing) != 0) {
            throw systemFailure("Cannot write the file");
        }
    }

    void renameTo(const std::string& target)
    {
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            throw systemFailure("Cannot replace \"" + target + "\"");
        }
        renamed = true;
    }

private:
    std::string path;
    int descriptor = -1;
    bool renamed = false;
};

} // namespace

void FileReplacer::replaceContents(const std::string& path, const char* data, std::size_t size)
{
    TemporaryFile temporary(path);
    temporary.write(data, size);
    temporary.flushAndClose();
    temporary.renameTo(path);
}
