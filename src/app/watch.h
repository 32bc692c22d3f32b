// Watching a replay: its own World, fed the recorded frames through the real frame
// function at the pace they were played (four times that while F is held). The
// player's keys steer the watching only: P pauses, Escape or R leaves.
#pragma once

#include <cstdint>
#include <string>

#include "app/frame.h"
#include "core/cues.h"
#include "core/input.h"
#include "core/world.h"
#include "replay/replay.h"

struct Watch {
    World world;
    FrameClock clock;
    Shake shake;
    std::string frames;  // the code the reader walks
    replay::FrameReader reader;
    replay::Frame next = 0;
    bool haveNext = false;
    std::uint64_t ticks = 0;      // the replay's own tick count
    std::uint64_t realTicks = 0;  // the loop's, at the last pass
    std::uint64_t owed = 0;       // milliseconds of replay time due and not yet played
    bool paused = false;
    bool fast = false;         // F held at the last pass
    std::uint64_t played = 0;  // frames run
};

inline constexpr int kFastForward = 4;

// Ready to play `r` from its first frame, the loop's clock now at `ticks`.
void beginWatch(Watch& watch, const replay::Replay& r, std::uint64_t ticks);

struct WatchPass {
    bool left = false;   // Escape or R: back where the watching started
    bool ended = false;  // every frame played
    bool quit = false;   // the window was closed
    CueSet cues;         // of the frames this pass ran
    bool ranFrame = false;
};

// One pass of the loop while watching.
WatchPass stepWatch(Watch& watch, std::uint64_t ticks, const Input& in);

// Plays the next frame, whenever it is due.
void playNext(Watch& watch);

// Plays every frame at once; false where the reader found a broken code.
bool playToEnd(Watch& watch);
