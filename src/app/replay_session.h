// The replays around a game: every game recorded as it runs, W on the game-over
// screen watches it, S keeps it in replays/, V on the title lists the kept ones,
// and `--replay FILE` watches a file. All of it is loop state beside the World; the
// game itself plays exactly as it would without it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/loop.h"
#include "app/replay_files.h"
#include "app/watch.h"
#include "core/cues.h"
#include "core/input.h"
#include "core/world.h"
#include "render/drawlist.h"
#include "render/render.h"
#include "render/replay_screens.h"
#include "replay/recorder.h"

enum class ReplayMode { None, Watching, Listing };
enum class WatchedFrom { Live, List, Title };  // Live: back to the live game as it stood

struct ReplaySession {
    replay::Recorder recorder;
    ReplayMode mode = ReplayMode::None;
    WatchedFrom from = WatchedFrom::Live;
    std::unique_ptr<Watch> watch = std::make_unique<Watch>();
    replay::Replay watched;  // a file's game, carried on with once it has played
    std::vector<ReplayEntry> entries;
    std::vector<ReplayRow> rows;
    std::size_t chosen = 0;
    std::string note;            // on the game-over screen or the list
    std::string lastKept;        // the file S wrote last
    bool swallowEscape = false;  // Escape left a screen: not a quit until it is let go
};

struct SessionPass {
    bool used = false;  // the pass was the session's: the live game neither ran nor drew
    bool quit = false;
    bool ranFrame = false;  // a watched frame ran: its cues and tune sound
    CueSet cues;
    const World* sounding = nullptr;  // the World shown, whose state picks the tune (set when used)
    bool paused = false;
};

// Before the live game's pass: watching or listing take the whole pass.
SessionPass stepSession(ReplaySession& s, World& live, FrameClock& liveClock, LoopState& loop, std::uint64_t ticks,
                        Input& in);

// After a live pass: W and S on the game-over screen, V on the title. True when a
// replay was written (the browser then keeps its folder).
bool afterLivePass(ReplaySession& s, const World& live, const LoopState& loop, std::uint64_t ticks, const Input& in,
                   std::uint64_t now);

// Watches `r` from a file, over the title; its end leaves the game on its game-over screen.
void watchFile(ReplaySession& s, const replay::Replay& r, std::uint64_t ticks);

// Watches a file dropped on the page: its end (or Escape) goes back to the game as it stood.
void watchDropped(ReplaySession& s, const replay::Replay& r, std::uint64_t ticks);

// The pass's picture while watching (the game with its marker) or listing.
void drawSession(const ReplaySession& s, const World& live, const ScoreBoard& scores, const Shake& liveShake,
                 const View& view, DrawList& out);

// Over the live game's picture: the session's note, if any.
void drawReplayNotes(const ReplaySession& s, DrawList& out);
