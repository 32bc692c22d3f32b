// Replay files on disk, read and written through the store's file layer only: the
// folder `replays/` beside the table in the working folder, nothing written unless
// the player asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay.h"

inline constexpr const char* kReplayFolder = "replays";

// A file as a replay this game plays, or a one-line reason why it is not.
replay::Decoded loadReplay(const std::filesystem::path& file);

struct SavedReplay {
    std::filesystem::path file;  // where it went
    std::string error;           // empty when it was written
};
// Into kReplayFolder, named by the time it was kept and its score.
SavedReplay saveReplay(const replay::Replay& r);

struct ReplayEntry {
    std::filesystem::path file;
    std::uint64_t recordedAt = 0;
    std::int32_t score = 0;
    std::int32_t wave = 1;
    std::string error;  // why this game cannot play it; empty when it can
};
// The replay files in kReplayFolder: those this game plays newest first, then those it
// cannot, each with its reason.
std::vector<ReplayEntry> listReplays();

// "2027-01-01 20:30", in the player's time zone.
std::string replayDate(std::uint64_t secondsSince1970);
