#pragma once

#include "app/RecoveryFiles.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Writes the recovery copy on a thread of its own, so that no frame waits on the disk. Only the
// latest request counts: one handed over while an earlier one waits replaces it, and requests are
// carried out in the order they were made, so a later copy never loses to an earlier one.
class RecoveryWriter {
public:
    // What the thread does with the disk. `write` throws std::runtime_error with the reason.
    struct Disk {
        std::function<void(const RecoveryFiles::Copy& copy)> write;
        std::function<void()> remove;
    };
    // Called on the writer's thread with the reason a write failed.
    using Failure = std::function<void(const std::string& reason)>;

    // The disk of this program's recovery files.
    static Disk onto(RecoveryFiles& files);

    RecoveryWriter(Disk disk, Failure failed);
    // Finishes what was handed over: a copy is not lost to an end that was not a normal one.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // A newer copy to write; `copy.design` is the writer's own from now on.
    void keep(RecoveryFiles::Copy copy);
    // The copy is to go: nothing is left to recover.
    void remove();

    // Whether a request waits or is being carried out.
    bool busy() const;
    // Waits until every request handed over is done.
    void finish();
    // The normal end: drops what waits and takes no more requests. A write under way completes
    // (finish waits for it).
    void stop();
    // Waits for the request under way, if any; no other starts while the lock is held, so that
    // the caller may use the disk itself. Never held across stop, which waits for the thread.
    std::unique_lock<std::mutex> idle();

private:
    struct Request {
        std::optional<RecoveryFiles::Copy> copy; // none: remove
    };

    void handOver(Request request);
    void run();
    void carryOut(const Request& request);

    Disk disk;
    Failure failed;
    mutable std::mutex queueMutex;
    std::condition_variable changedState;
    // One place for what waits: a newer request takes the place of an older one, and the thread
    // carries them out one after the other, so none overtakes another.
    std::optional<Request> waiting;
    bool writing = false;
    bool stopping = false;
    // Held while a request is carried out.
    std::mutex diskMutex;
    std::thread thread;
};
