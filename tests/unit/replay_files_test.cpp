// Replay files on disk: what is not a replay file is refused with one line and left
// as it is; a kept replay lands in replays/ and the list shows the newest first.
#include "app/replay_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/version.h"
#include "sim/flow.h"
#include "temp_workdir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

replay::Replay kept(std::uint64_t when, std::int32_t score) {
    replay::Replay r;
    r.gameVersion = kGameVersion;
    r.recordedAt = when;
    r.start = replay::startOf(makeWorld(5));
    replay::FrameWriter w;
    w.add(replay::makeFrame(16, replay::kPressReturn));
    r.frames = w.bytes();
    r.ending = {1, score, 1, 42};
    return r;
}

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

using ReplayFiles = InTempDir;

TEST_F(ReplayFiles, WhatIsNoReplayIsRefusedAndLeftAlone) {
    fs::create_directory("folder");
    writeBytes("empty.qrp", "");
    writeBytes("text.qrp", "1200\n900\n");
    { std::ofstream big("big.qrp", std::ios::binary); }
    fs::resize_file("big.qrp", replay::kMaxFileBytes + 1);  // sparse: no disk is spent
#ifndef _WIN32
    ASSERT_EQ(::mkfifo("fifo.qrp", 0600), 0);  // nobody writes it: a reader that opened it would hang
#endif
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missing.qrp", "no such file"},
        {"folder", "not a file that can be read"},
        {"empty.qrp", "empty"},
        {"text.qrp", "not a Quorix replay"},
        {"big.qrp", "larger than 64 MB"},
#ifndef _WIN32
        {"fifo.qrp", "not a file that can be read"},
#endif
    };
    const auto listing = [] {
        std::string names;
        for (const auto& e : fs::directory_iterator(".")) {
            names += e.path().filename().string() + ":";
            if (e.is_regular_file()) names += std::to_string(fs::file_size(e.path())) + " ";
        }
        return names;
    };
    const std::string before = listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const replay::Decoded d = loadReplay(c.file);
        EXPECT_NE(d.error.find(c.reason), std::string::npos) << d.error;
    }
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(listReplays().empty());  // no replays/ folder, and none made by looking
    EXPECT_FALSE(fs::exists(kReplayFolder));
}

TEST_F(ReplayFiles, KeptReplaysAreListedNewestFirst) {
    const SavedReplay a = saveReplay(kept(1800000000, 100));
    const SavedReplay b = saveReplay(kept(1800000600, 300));
    const SavedReplay c = saveReplay(kept(1800000000, 100));  // the same second and score: a file of its own
    ASSERT_EQ(a.error, "");
    ASSERT_EQ(b.error, "");
    ASSERT_EQ(c.error, "");
    EXPECT_NE(a.file, c.file);
    EXPECT_EQ(a.file.parent_path(), fs::path(kReplayFolder));
    writeBytes(fs::path(kReplayFolder) / "broken.qrp", "QRXR");
    writeBytes(fs::path(kReplayFolder) / "notes.txt", "not a replay");
    const std::vector<ReplayEntry> list = listReplays();
    ASSERT_EQ(list.size(), 4u);  // the text file is not one
    EXPECT_EQ(list[0].file, b.file);
    EXPECT_EQ(list[0].score, 300);
    EXPECT_EQ(list[1].recordedAt, 1800000000u);
    EXPECT_EQ(list[2].error, "");
    // One it cannot play comes last, with its reason.
    EXPECT_EQ(list[3].file.filename(), "broken.qrp");
    EXPECT_NE(list[3].error.find("cut short"), std::string::npos) << list[3].error;
    const replay::Decoded back = loadReplay(b.file);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.replay.ending, kept(1800000600, 300).ending);
}

}  // namespace
