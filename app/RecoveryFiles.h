#pragma once

#include "app/RecoveryCopy.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The recovery copies of designs in the state folder: one file per running program, written with
// the safe write, and a lock file beside it that the program holds for as long as it runs. A copy
// whose lock nobody holds was left by a program that ended without putting it away.
class RecoveryFiles {
public:
    static constexpr const char* kFolderName = "kettlewright";
    static constexpr const char* kDamagedFolder = "damaged";

    // An exclusive lock on a file, held while the object lives; closing the file releases it, as
    // the system does for a program that ends in any way.
    class Lock {
    public:
        // The lock of the file, made if missing (only if new, when `fresh`); none when another
        // program holds it or the file cannot be opened.
        static std::optional<Lock> take(const std::filesystem::path& path, bool fresh);
        Lock(Lock&& other) noexcept;
        Lock& operator=(Lock&& other) noexcept;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();

    private:
        explicit Lock(int descriptor) : descriptor(descriptor) {}
        int descriptor = -1;
    };

    using Copy = RecoveryCopy;

    // A copy left by a program that no longer runs, held by this program while the object lives.
    struct LeftOver {
        std::string stem; // the file's name without its extension
        Copy copy;
        Lock lock;
    };

    // $XDG_STATE_HOME/kettlewright, or ~/.local/state/kettlewright when the variable is unset.
    static std::filesystem::path defaultFolder();

    explicit RecoveryFiles(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return directory; }

    // Writes the design as this program's recovery copy; throws std::runtime_error with the reason.
    void write(const TeapotProperties& design, const std::string& designPath);
    // This program's copy goes: there is nothing to recover. The program keeps its place.
    void removeCopy();
    // The normal end: nothing of this program's is left in the folder.
    void endNormally();

    // The copies left by programs no longer running, newest first, each now held by this program.
    // A copy that cannot be used is moved into the damaged folder, and a line saying why is added
    // to `damaged`. Throws std::runtime_error when the folder cannot be read.
    std::vector<LeftOver> takeLeftOvers(std::vector<std::string>& damaged);
    // The left-over copy becomes this program's own.
    void adopt(LeftOver leftOver);
    // The left-over copy is deleted.
    void discard(LeftOver leftOver);

    std::filesystem::path copyPath(const std::string& stem) const;
    std::filesystem::path lockPath(const std::string& stem) const;

private:
    struct Place {
        std::string stem;
        Lock lock;
    };

    void takePlace();
    void removeFiles(const std::string& stem) const;
    void putAside(const std::string& stem, const std::string& reason, std::vector<std::string>& damaged) const;
    void removeStaleLock(const std::filesystem::path& lock) const;

    std::filesystem::path directory;
    std::optional<Place> own;
    bool copyKept = false;
};
