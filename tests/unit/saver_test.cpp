// Saving off the frame: the merged table shows at once while the write runs behind, quitting
// waits for it, and a failed save says so once, on stderr and in the saver's state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "file_text.h"
#include "store/saver.h"
#if !defined(_WIN32)
#include "read_fault.h"  // reads counted in place of read(2): the Linux build's
#endif
#include "temp_workdir.h"

namespace fs = std::filesystem;

namespace {

using Table = std::vector<int>;

// A disk that takes its time: each save waits until the test opens the gate (or, should the
// saver wait for it on the caller's thread, until a watchdog lets it through), then saves.
// The watchdog only ends a hang, so it is long: a loaded machine must not trip it.
struct SlowDisk {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> started{0};
    std::atomic<int> done{0};

    ScoreSaver::Save save() {
        return [this](int score, const fs::path& file) {
            ++started;
            {
                std::unique_lock lock(mutex);
                opened.wait_for(lock, std::chrono::minutes(2), [this] { return open; });
            }
            const SaveResult result = saveHighScore(score, file);
            ++done;
            return result;
        };
    }
    void letThrough() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

struct Saving : InTempDir {};

// The game hands its scores over and keeps drawing: every frame meanwhile shows the merged
// table, the disk still holds the old one, and once the write is through the file has them.
TEST_F(Saving, TheMergedTableShowsAtOnceWhileTheWriteRunsBehind) {
    writeFile(kHighScoreFile, "300\n200\n");
    SlowDisk disk;
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Behind, disk.save());
    saver.save(150);
    saver.save(250);  // the next game ends before the first save is through
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(saver.table(), (Table{300, 250, 200, 150, 0})) << "frame " << frame;
        ASSERT_FALSE(saver.lastSaveFailed());
    }
    EXPECT_EQ(disk.done, 0) << "the save ran on the frame's thread";
    EXPECT_EQ(readFile(kHighScoreFile), "300\n200\n");

    disk.letThrough();
    saver.finish();
    EXPECT_EQ(disk.done, 2);
    EXPECT_EQ(readFile(kHighScoreFile), "300\n250\n200\n150\n0\n");
    EXPECT_EQ(saver.table(), (Table{300, 250, 200, 150, 0}));
    EXPECT_FALSE(saver.lastSaveFailed());
}

#if !defined(_WIN32)
// The frame never reads the table, however large the file or slow the disk: the screen shows
// the table last read while the worker reads the new one, which it shows once read.
TEST_F(Saving, TheScreenShowsTheLastTableReadWhileTheWorkerReadsTheNewOne) {
    writeFile(kHighScoreFile, "300\n200\n");
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Behind);
    readfault::countReadsOnThisThreadOf(kHighScoreFile);
    saver.finish();  // the first read, behind
    EXPECT_EQ(saver.table(), (Table{300, 200, 0, 0, 0}));
    saver.finish();  // the read that asking for the table starts, through before the file changes

    // Megabytes of values, a new best at their end.
    std::string text;
    for (int v = 0; v < 200'000; ++v) text += std::to_string(v % 1000) + "\n";
    writeFile(kHighScoreFile, text + "4000\n");
    const Table shown = saver.table();
    EXPECT_TRUE(shown == (Table{300, 200, 0, 0, 0}) || shown.front() == 4000) << "neither the last table nor the new";
    saver.finish();
    EXPECT_EQ(saver.table(), (Table{4000, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999, 999}));
    EXPECT_EQ(readfault::readsCounted(), 0) << "the frame's thread read the table";
    readfault::stop();
}
#endif

// Quitting while saves are still running loses none of them; built without threads the
// same calls save inline.
TEST_F(Saving, QuittingWaitsForTheSavesHandedOver) {
    for (const ScoreSaver::Runs runs : {ScoreSaver::Runs::Behind, ScoreSaver::Runs::Inline}) {
        fs::remove(kHighScoreFile);
        {
            ScoreSaver saver(kHighScoreFile, runs, [](int score, const fs::path& file) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return saveHighScore(score, file);
            });
            for (const int score : {40, 10, 30}) saver.save(score);
        }
        EXPECT_EQ(readFile(kHighScoreFile), "40\n30\n10\n0\n0\n")
            << (runs == ScoreSaver::Runs::Inline ? "inline" : "behind");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
}

// The working directory the score was finished in is where it is saved.
TEST_F(Saving, SavesWhereTheGameWasWhenTheScoreWasHandedOver) {
    SlowDisk disk;
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Behind, disk.save());
    saver.save(70);
    fs::create_directory("elsewhere");
    fs::current_path("elsewhere");
    disk.letThrough();
    saver.finish();
    fs::current_path(dir);
    EXPECT_EQ(readFile(kHighScoreFile), "70\n0\n0\n0\n0\n");
    EXPECT_FALSE(fs::exists(fs::path("elsewhere") / kHighScoreFile));
}

struct FailCase {
    const char* name;
    ScoreSaver::Runs runs;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

struct FailedSave : InTempDir, ::testing::WithParamInterface<FailCase> {};

// A table nobody may write (no write bit: root leaves it alone as well): the failure is one
// line on stderr, the saver says so until the next score is handed over, and the screen
// shows what is on disk, not the score that is not.
TEST_P(FailedSave, SaysSoOnceAndShowsTheTableOnDisk) {
    writeFile(kHighScoreFile, "300\n200\n");
    fs::permissions(kHighScoreFile, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ScoreSaver saver(kHighScoreFile, GetParam().runs);

    ::testing::internal::CaptureStderr();
    saver.save(150);
    saver.finish();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Score 150 not saved to " + (dir / kHighScoreFile).string() + ": the table is read only\n");
    EXPECT_TRUE(saver.lastSaveFailed());
    EXPECT_EQ(saver.table(), (Table{300, 200, 0, 0, 0}));

    fs::permissions(kHighScoreFile, fs::perms::owner_write, fs::perm_options::add);
    ::testing::internal::CaptureStderr();
    saver.save(100);
    saver.finish();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a save that works says nothing";
    EXPECT_FALSE(saver.lastSaveFailed());
    EXPECT_EQ(saver.table(), (Table{300, 200, 100, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Saving, FailedSave,
                         ::testing::Values(FailCase{"Behind", ScoreSaver::Runs::Behind},
                                           FailCase{"Inline", ScoreSaver::Runs::Inline}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the last score handed over decides the note: an earlier game's failure is on stderr,
// but the note is not shown for it while the later game's save still runs.
TEST_F(Saving, TheLastScoreHandedOverDecidesTheNote) {
    SlowDisk first;
    SlowDisk second;
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Behind, [&](int score, const fs::path& file) {
        if (score == 2) return second.save()(score, file);
        first.save()(score, file);
        return SaveResult{false, "the disk is full"};
    });
    ::testing::internal::CaptureStderr();
    saver.save(1);
    saver.save(2);
    first.letThrough();
    while (second.started == 0) std::this_thread::yield();  // the first save is over
    EXPECT_FALSE(saver.lastSaveFailed()) << "the note showed for an earlier game";
    second.letThrough();
    saver.finish();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Score 1 not saved to " + (dir / kHighScoreFile).string() + ": the disk is full\n");
    EXPECT_FALSE(saver.lastSaveFailed());
}

}  // namespace
