// Shared by the game-flow and shop tests: frames of chosen keys, and a working
// directory of their own for frames that might save a score.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/frame.h"
#include "core/input.h"
#include "core/world.h"
#include "temp_workdir.h"

// This frame's keys: `down` went down this frame, `stillHeld` were down the frame before too.
inline Input keys(const std::vector<Key>& down, const std::vector<Key>& stillHeld = {}) {
    Input in;
    for (Key k : stillHeld) in.set(k, true);
    in.advance();  // advance keeps `now`, so the held keys are down in both frames
    for (Key k : down) in.set(k, true);
    return in;
}

// Plays frames the way the program does: each frame's keys become the next one's
// "before". Frames 16 ms apart unless a test asks for time to stand still.
struct FrameDriver {
    explicit FrameDriver(World& world) : w(world) {}

    World& w;
    FrameClock clock{1000};
    Input in;
    Shake shake;
    std::uint64_t step = 16;

    // One frame with exactly these keys down; true while the program runs on.
    bool frame(std::initializer_list<Key> down, bool closeRequested = false) {
        in.advance();
        in.now.fill(false);
        for (Key k : down) in.set(k, true);
        in.quitRequested = closeRequested;
        return runFrame(w, clock, clock.lastTicks + step, in, shake);
    }
};
