#include "app/RecoveryWriter.h"
#include "model/DesignFile.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A disk whose writes wait at a gate until the test opens it, and which logs what was done: a
// write when it has completed, by the copy's design path.
class SlowDisk {
public:
    RecoveryWriter::Disk disk()
    {
        return {[this](const RecoveryFiles::Copy& copy) { write(copy); },
                [this] {
                    const std::lock_guard<std::mutex> lock(mutex);
                    done.push_back("remove");
                }};
    }

    // Waits until a write has reached the gate.
    void awaitWriteAtGate()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return writesAtGate > 0; });
    }

    void open()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            gateOpen = true;
        }
        changed.notify_all();
    }

    std::vector<std::string> log()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return done;
    }

    // Writes of this design path fail.
    std::string failing;

private:
    void write(const RecoveryFiles::Copy& copy)
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++writesAtGate;
        changed.notify_all();
        changed.wait(lock, [this] { return gateOpen; });
        --writesAtGate;
        if (copy.designPath == failing) {
            throw std::runtime_error("No space left on device");
        }
        done.push_back("write " + copy.designPath);
    }

    std::mutex mutex;
    std::condition_variable changed;
    int writesAtGate = 0;
    bool gateOpen = false;
    std::vector<std::string> done;
};

RecoveryFiles::Copy copyNamed(const std::string& name)
{
    return {name, std::make_shared<const TeapotProperties>()};
}

// A request is "keep NAME" or "remove".
void handOver(RecoveryWriter& writer, const std::string& request)
{
    if (request == "remove") {
        writer.remove();
    } else {
        writer.keep(copyNamed(request.substr(std::string("keep ").size())));
    }
}

// While a slow write is under way, whatever is handed over waits; only the latest request is
// carried out once the write completes, so an older copy never overwrites a newer one.
TEST(RecoveryWriter, OnlyTheLatestOfTheRequestsMadeDuringASlowWriteIsCarriedOutAfterIt)
{
    struct Case {
        std::vector<std::string> duringTheWrite;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"write first"}},
        {{"keep b", "keep c", "keep d"}, {"write first", "write d"}},
        {{"keep b", "remove"}, {"write first", "remove"}},
        {{"remove", "keep b"}, {"write first", "write b"}},
    };
    for (const Case& c : cases) {
        SlowDisk slow;
        std::vector<std::string> failures;
        RecoveryWriter writer(slow.disk(), [&](const std::string& reason) { failures.push_back(reason); });
        writer.keep(copyNamed("first"));
        slow.awaitWriteAtGate();
        for (const std::string& request : c.duringTheWrite) {
            handOver(writer, request);
        }
        EXPECT_TRUE(writer.busy());
        slow.open();
        writer.finish();
        EXPECT_FALSE(writer.busy());
        EXPECT_EQ(slow.log(), c.expected) << "after " << c.duringTheWrite.size() << " requests";
        EXPECT_EQ(failures, std::vector<std::string> {});
    }
}

// The normal end lets the write under way complete and drops what waits; later requests are
// ignored. Any other end of the writer carries out what was handed over.
TEST(RecoveryWriter, StopCompletesTheWriteUnderWayAndDropsTheRestWhileDestructionFinishesAll)
{
    SlowDisk stopped;
    {
        RecoveryWriter writer(stopped.disk(), [](const std::string&) {});
        writer.keep(copyNamed("a"));
        stopped.awaitWriteAtGate();
        writer.keep(copyNamed("b"));
        writer.stop();
        EXPECT_TRUE(writer.busy());
        writer.keep(copyNamed("c"));
        writer.remove();
        stopped.open();
        writer.finish();
        EXPECT_FALSE(writer.busy());
    }
    EXPECT_EQ(stopped.log(), std::vector<std::string> {"write a"});

    SlowDisk destroyed;
    {
        RecoveryWriter writer(destroyed.disk(), [](const std::string&) {});
        writer.keep(copyNamed("a"));
        destroyed.awaitWriteAtGate();
        writer.keep(copyNamed("b"));
        destroyed.open();
    }
    EXPECT_EQ(destroyed.log(), (std::vector<std::string> {"write a", "write b"}));
}

// A failed write is reported with its reason, on the writer's side, and the writer goes on.
TEST(RecoveryWriter, AFailedWriteIsReportedAndLaterCopiesAreStillWritten)
{
    SlowDisk slow;
    slow.failing = "full";
    slow.open();
    std::vector<std::string> failures;
    RecoveryWriter writer(slow.disk(), [&](const std::string& reason) { failures.push_back(reason); });
    writer.keep(copyNamed("full"));
    writer.finish();
    writer.keep(copyNamed("later"));
    writer.finish();
    EXPECT_EQ(failures, std::vector<std::string> {"No space left on device"});
    EXPECT_EQ(slow.log(), std::vector<std::string> {"write later"});
}

// On the real recovery files: the writer's copy reads back as the design it was handed, a removal
// takes it away, and a folder that cannot be made is reported as the failure of the write.
TEST(RecoveryWriter, WritesAndRemovesThisProgramsRecoveryCopy)
{
    const fs::path root = fs::path(::testing::TempDir()) / ("kw-writer-" + std::to_string(getpid()));
    fs::remove_all(root);
    RecoveryFiles files(root / "kettlewright");
    std::vector<std::string> failures;
    const auto noteFailure = [&](const std::string& reason) { failures.push_back(reason); };
    {
        RecoveryWriter writer(RecoveryWriter::onto(files), noteFailure);
        auto design = std::make_shared<TeapotProperties>();
        design->heightScale.store(1.25f);
        writer.keep({"/designs/pot.teapot", design});
        writer.finish();
        std::vector<fs::path> copies;
        for (const fs::directory_entry& entry : fs::directory_iterator(files.folder())) {
            if (entry.path().extension() == DesignFile::kExtension) {
                copies.push_back(entry.path());
            }
        }
        ASSERT_EQ(copies.size(), 1u);
        const RecoveryCopy back = RecoveryCopy::parse(readText(copies.front().string()), "copy");
        EXPECT_EQ(back.designPath, "/designs/pot.teapot");
        EXPECT_EQ(back.design->heightScale.load(), 1.25f);

        writer.remove();
        writer.finish();
        EXPECT_FALSE(fs::exists(copies.front()));
    }
    files.endNormally();
    EXPECT_TRUE(fs::is_empty(files.folder()));
    EXPECT_EQ(failures, std::vector<std::string> {});

    // A file where the folder should be.
    const fs::path blocked = root / "a-file";
    std::ofstream(blocked) << "not a folder";
    RecoveryFiles unusable(blocked / "kettlewright");
    RecoveryWriter writer(RecoveryWriter::onto(unusable), noteFailure);
    writer.keep(copyNamed(""));
    writer.finish();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures.front().find(blocked.string()), std::string::npos) << failures.front();
    fs::remove_all(root);
}

} // namespace
