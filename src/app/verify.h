// `quorix --verify FILE`: the replay played with no window, as fast as the CPU goes,
// and its ending compared with the one the file records.
#pragma once

#include <cstdio>
#include <string>

#include "replay/replay.h"

// How the frames end when played; frames 0 and a reason where the code broke.
replay::Ending playReplay(const replay::Replay& r);

// One line on `out` (score, wave, frames, World hash, and whether they match the
// file's), or a reason on `err`. 0 on a match, 1 otherwise.
int verifyReplayFile(const std::string& file, std::FILE* out, std::FILE* err);
