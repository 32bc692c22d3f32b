// Games the soak's bot plays through the real loop, a recorder watching, so each
// can be checked frame by frame against its replay.
#pragma once

#include <cstdint>
#include <vector>

#include "replay/replay.h"

enum class Pace { Hz60, Hz144, Hz500, Jitter };

struct RecordedGame {
    replay::Replay replay;              // as kept on its first game-over screen
    std::vector<std::uint64_t> hashes;  // the World after each recorded frame
};

// The bot plays from a fresh World of `seed` until `games` games have ended (each
// at least `seconds` of game time, continues included), pausing now and then; each
// game as recorded up to its last game over.
std::vector<RecordedGame> playGames(Pace pace, std::uint64_t seed, int games, double seconds);

// The World after each frame of `r`, played through the real frame function.
std::vector<std::uint64_t> replayHashes(const replay::Replay& r);
