/*
 * Keeps recovery copies and their lock files in one folder, paired by a common stem. A program
 * takes its place, a fresh stem with its lock, at the first write and reuses that stem for later
 * ones. At start-up it goes through the other stems: a lock it can take means the copy was left
 * over, which is then parsed and returned with its lock, or moved aside. A left-over is afterwards
 * adopted as the program's own place, or discarded. The class does no locking between threads;
 * callers must see to that.
 */
#include "app/RecoveryFiles.h"

#include "export/FileReplacer.h"
#include "model/DesignFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kCopyExtension = ".teapot";
constexpr const char* kLockExtension = ".lock";
constexpr const char* kFallbackFolder = ".local/state";
constexpr mode_t kLockFileMode = 0600;
constexpr int kNameAttempts = 100;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A name no running program has: the process and the moment.
std::string freshStem(int attempt)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "recovery-" + std::to_string(getpid()) + "-" + std::to_string(now) + "-" + std::to_string(attempt);
}

// No value means the file could not be read. An empty file gives an empty text instead, which the
// parser then refuses as incomplete.
std::optional<std::string> wholeFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
        // An empty file gives nothing to copy, and is read all the same.
        if (file && file.peek() == std::ifstream::traits_type::eof()) {
            return std::string();
        }
        return std::nullopt;
    }
    return text.str();
}

struct Found {
    fs::file_time_type time;
    std::string stem;
};

} // namespace

// Does not wait: a lock held elsewhere gives none at once. Close-on-exec keeps the descriptor from
// a program started by this one, which would otherwise hold the lock on after this program's end.
std::optional<RecoveryFiles::Lock> RecoveryFiles::Lock::take(const fs::path& path, bool fresh)
{
    // Without `fresh` a missing lock file is created, so a copy that has lost its lock file can
    // still be taken. With it an existing file makes the call fail, so two programs cannot share a
    // stem.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (fresh ? O_EXCL : 0);
    const int descriptor = open(path.c_str(), flags, kLockFileMode);
    if (descriptor < 0) {
        return std::nullopt;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return std::nullopt;
    }
    return Lock(descriptor);
}

// The moved-from lock is left with -1 and closes nothing; closing the descriptor twice could hit a
// file opened since under the same number.
RecoveryFiles::Lock::Lock(Lock&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

RecoveryFiles::Lock& RecoveryFiles::Lock::operator=(Lock&& other) noexcept
{
    if (this != &other) {
        // The lock held until now is released before the other one is taken over.
        if (descriptor >= 0) {
            close(descriptor);
        }
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

RecoveryFiles::Lock::~Lock()
{
    if (descriptor >= 0) {
        close(descriptor);
    }
}

fs::path RecoveryFiles::defaultFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    // A variable set to an empty text counts as unset.
    if (state != nullptr && *state != '\0') {
        return fs::path(state) / kFolderName;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "") / kFallbackFolder / kFolderName;
}

RecoveryFiles::RecoveryFiles(fs::path folder) : directory(std::move(folder)) {}

fs::path RecoveryFiles::copyPath(const std::string& stem) const
{
    // The extension is joined as text: the stem recovery-12-345-0 gives recovery-12-345-0.teapot,
    // and its lock recovery-12-345-0.lock.
    return directory / (stem + kCopyExtension);
}

fs::path RecoveryFiles::lockPath(const std::string& stem) const
{
    return directory / (stem + kLockExtension);
}

void RecoveryFiles::takePlace()
{
    fs::create_directories(directory);
    // The attempt number is part of the stem, so a name already in use leads to another one. In a
    // folder that takes no files every attempt fails, and the error is thrown after the last.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string stem = freshStem(attempt);
        if (std::optional<Lock> lock = Lock::take(lockPath(stem), true)) {
            own.emplace(Place {stem, std::move(*lock)});
            return;
        }
    }
    throw std::system_error(errno, std::generic_category(),
                            "Cannot create a file in the folder \"" + directory.string() + "\"");
}

void RecoveryFiles::write(const TeapotProperties& design, const std::string& designPath)
{
    // The place is taken only when there is something to write, so a program without unsaved
    // changes leaves no files in the folder.
    if (!own) {
        takePlace();
    }
    const std::string text = RecoveryCopy::format(design, designPath);
    FileReplacer::replaceContents(copyPath(own->stem).string(), text.data(), text.size());
    // Set only after the write has succeeded, as a failed one throws past this line.
    copyKept = true;
}

void RecoveryFiles::removeCopy()
{
    // Without a kept copy the disk is not touched, so repeated removals cost nothing. The lock
    // file stays, and the next write uses the same stem.
    if (own && copyKept) {
        std::error_code ignored;
        fs::remove(copyPath(own->stem), ignored);
        copyKept = false;
    }
}

void RecoveryFiles::endNormally()
{
    if (own) {
        // The files go while the lock is still held; resetting the place then releases it.
        removeFiles(own->stem);
        own.reset();
        copyKept = false;
    }
}

// The copy first, then its lock: a program that finds the lock free looks for the copy next.
void RecoveryFiles::removeFiles(const std::string& stem) const
{
    std::error_code ignored;
    fs::remove(copyPath(stem), ignored);
    fs::remove(lockPath(stem), ignored);
}

std::vector<RecoveryFiles::LeftOver> RecoveryFiles::takeLeftOvers(std::vector<std::string>& damaged)
{
    std::vector<Found> found;
    std::error_code missing;
    // A folder that does not exist yet simply means no copies. Other failures while reading it are
    // thrown.
    if (!fs::is_directory(directory, missing)) {
        return {};
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const fs::path& path = entry.path();
        const std::string fileName = path.filename().string();
        if (startsWith(fileName, ".") || !entry.is_regular_file()) {
            continue;
        }
        const std::string stem = path.stem().string();
        // This program's own copy is not a left-over.
        if (own && stem == own->stem) {
            continue;
        }
        // Copies are only collected here and opened after sorting. A lock file is looked at by
        // itself only when no copy lies beside it.
        if (path.extension() == kCopyExtension) {
            found.push_back({entry.last_write_time(), stem});
        } else if (path.extension() == kLockExtension && !fs::exists(copyPath(stem))) {
            removeStaleLock(path);
        }
    }
    // The latest write time comes first, which gives the order in which the copies are offered.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.time > b.time; });

    std::vector<LeftOver> leftOvers;
    for (const Found& copy : found) {
        // The lock comes before the reading: until it is held, the copy's program may still be
        // replacing or removing the file.
        std::optional<Lock> lock = Lock::take(lockPath(copy.stem), false);
        if (!lock) {
            continue; // its program runs
        }
        const std::string name = copyPath(copy.stem).string();
        const std::optional<std::string> text = wholeFile(copyPath(copy.stem));
        // Taking the lock may just have created its file anew, so that is removed along with the
        // copy.
        if (!text && !fs::exists(copyPath(copy.stem))) {
            removeFiles(copy.stem); // put away by another program since the folder was read
            continue;
        }
        try {
            if (!text) {
                throw DesignFile::Error(name + ": cannot be read");
            }
            // The copy is parsed before the lock is moved, so when parsing throws, the lock is
            // still held here while the file is put aside.
            leftOvers.push_back({copy.stem, RecoveryCopy::parse(*text, name), std::move(*lock)});
        } catch (const DesignFile::Error& error) {
            putAside(copy.stem, error.what(), damaged);
        }
    }
    return leftOvers;
}

void RecoveryFiles::removeStaleLock(const fs::path& lock) const
{
    if (Lock::take(lock, false)) {
        std::error_code ignored;
        fs::remove(lock, ignored);
    }
}

void RecoveryFiles::putAside(const std::string& stem, const std::string& reason, std::vector<std::string>& damaged) const
{
    // The damaged folder lies inside the recovery folder, so the move is a plain rename, and the
    // scan passes over it because it is not a regular file.
    const fs::path aside = directory / kDamagedFolder;
    fs::create_directories(aside);
    fs::path target = aside / copyPath(stem).filename();
    // Earlier damaged copies are not overwritten: if x.teapot is there already, the next becomes
    // x-1.teapot, then x-2.teapot.
    for (int n = 1; fs::exists(target); ++n) {
        target = aside / (stem + "-" + std::to_string(n) + kCopyExtension);
    }
    fs::rename(copyPath(stem), target);
    std::error_code ignored;
    fs::remove(lockPath(stem), ignored);
    // Reported only once the file has been moved; a failing rename throws before this.
    damaged.push_back(reason);
}

void RecoveryFiles::adopt(LeftOver leftOver)
{
    // The program's former place is cleared first, as its files would otherwise stay behind once
    // the stem is replaced. The next write then goes over the adopted copy under its old stem.
    endNormally();
    own.emplace(Place {leftOver.stem, std::move(leftOver.lock)});
    // The adopted file already exists, so a later removal has to delete it even if nothing is
    // written before.
    copyKept = true;
}

void RecoveryFiles::discard(LeftOver leftOver)
{
    // The left-over was passed by value, so its lock is held until both files have been removed.
    removeFiles(leftOver.stem);
}
