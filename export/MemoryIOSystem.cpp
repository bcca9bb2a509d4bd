#include "export/MemoryIOSystem.h"

#include <assimp/IOStream.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Writes into the file's bytes in the map. As in a file, a seek may pass the end (the binary glTF
// writer leaves room for its header that way), and a write there fills the gap with zeros.
class MemoryIOStream : public Assimp::IOStream {
public:
    explicit MemoryIOStream(std::string& bytes)
        : bytes(bytes)
    {
    }

    size_t Read(void*, size_t, size_t) override { return 0; }

    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        const size_t length = size * count;
        const char* data = static_cast<const char*>(buffer);
        if (position > bytes.size()) {
            bytes.resize(position);
        }
        const size_t overwritten = std::min(length, bytes.size() - position);
        std::copy(data, data + overwritten, bytes.begin() + static_cast<std::ptrdiff_t>(position));
        bytes.append(data + overwritten, length - overwritten);
        position += length;
        return count;
    }

    aiReturn Seek(size_t offset, aiOrigin origin) override
    {
        const size_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? position : bytes.size();
        position = base + offset;
        return aiReturn_SUCCESS;
    }

    size_t Tell() const override { return position; }
    size_t FileSize() const override { return bytes.size(); }
    void Flush() override {}

private:
    std::string& bytes;
    size_t position = 0;
};

} // namespace

MemoryIOSystem::MemoryIOSystem(Files& files)
    : files(files)
{
}

bool MemoryIOSystem::Exists(const char* path) const
{
    return files.count(path) != 0;
}

char MemoryIOSystem::getOsSeparator() const
{
    return '/';
}

// The stream is deleted again in Close, as the library expects of an IOSystem.
Assimp::IOStream* MemoryIOSystem::Open(const char* path, const char* mode)
{
    if (std::strchr(mode, 'w') == nullptr) {
        return nullptr;
    }
    std::string& bytes = files[path];
    bytes.clear();
    return new MemoryIOStream(bytes);
}

void MemoryIOSystem::Close(Assimp::IOStream* stream)
{
    delete stream;
}
