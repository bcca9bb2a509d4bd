#pragma once

#include <assimp/IOSystem.hpp>

#include <map>
#include <string>

// Catches the files an exporter of the asset library writes, by the path it names, so that they
// can be written to the disk with every error seen and the previous files kept on failure. Reads
// find nothing: no exporter needs to read what it writes.
class MemoryIOSystem : public Assimp::IOSystem {
public:
    using Files = std::map<std::string, std::string>;

    // The files land in `files`, which must outlive this object.
    explicit MemoryIOSystem(Files& files);

    bool Exists(const char* path) const override;
    char getOsSeparator() const override;
    Assimp::IOStream* Open(const char* path, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

private:
    Files& files;
};
