#include "app/RecoveryWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kBackgroundNiceness = 10;
constexpr int kNicest = 19;

// The copy is background work: the GUI thread and the renderer's threads come first on the
// processors, so that handing a copy over wakes no competitor for the frame it was handed in. The
// niceness is the calling thread's alone on Linux; raising it is always allowed, and a failure
// would only leave it as it was.
void yieldToTheFrames()
{
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, self);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, self, std::min(niceness + kBackgroundNiceness, kNicest));
    }
}

} // namespace

RecoveryWriter::Disk RecoveryWriter::onto(RecoveryFiles& files)
{
    return {[&files](const RecoveryFiles::Copy& copy) { files.write(*copy.design, copy.designPath); },
            [&files] { files.removeCopy(); }};
}

RecoveryWriter::RecoveryWriter(Disk disk, Failure failed)
    : disk(std::move(disk)), failed(std::move(failed)), thread(&RecoveryWriter::run, this)
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex);
        stopping = true;
    }
    changedState.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

void RecoveryWriter::keep(RecoveryFiles::Copy copy)
{
    handOver({std::move(copy)});
}

void RecoveryWriter::remove()
{
    handOver({std::nullopt});
}

void RecoveryWriter::handOver(Request request)
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex);
        if (stopping) {
            return;
        }
        // A request still waiting is out of date: it is replaced, never carried out.
        waiting = std::move(request);
    }
    changedState.notify_all();
}

bool RecoveryWriter::busy() const
{
    const std::lock_guard<std::mutex> lock(queueMutex);
    return waiting || writing;
}

void RecoveryWriter::finish()
{
    std::unique_lock<std::mutex> lock(queueMutex);
    changedState.wait(lock, [this] { return !waiting && !writing; });
}

void RecoveryWriter::stop()
{
    {
        const std::lock_guard<std::mutex> lock(queueMutex);
        stopping = true;
        waiting.reset();
    }
    changedState.notify_all();
}

std::unique_lock<std::mutex> RecoveryWriter::idle()
{
    return std::unique_lock<std::mutex>(diskMutex);
}

void RecoveryWriter::run()
{
    yieldToTheFrames();
    std::unique_lock<std::mutex> lock(queueMutex);
    for (;;) {
        changedState.wait(lock, [this] { return waiting || stopping; });
        if (!waiting) {
            return; // stopping, and nothing left to do
        }
        const Request request = std::move(*waiting);
        waiting.reset();
        writing = true;
        lock.unlock();
        carryOut(request);
        lock.lock();
        writing = false;
        changedState.notify_all();
    }
}

void RecoveryWriter::carryOut(const Request& request)
{
    const std::lock_guard<std::mutex> diskLock(diskMutex);
    if (!request.copy) {
        disk.remove();
        return;
    }
    try {
        disk.write(*request.copy);
    } catch (const std::runtime_error& failure) {
        failed(failure.what());
    }
}
