// Passes of the loop as the program makes them, for the tests of the loop and of
// the keys: each pass's keys become the next one's "before", ticks 16 ms apart
// unless a case says otherwise. A key is either held through the pass's snapshot
// or only tapped (its events, never a snapshot).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "app/loop.h"
#include "core/input.h"
#include "core/window_events.h"
#include "core/world.h"
#include "sim/flow.h"
#include "temp_workdir.h"

struct LoopDriver : InTempDir {
    World w = makeWorld();
    LoopState loop;
    FrameClock clock{1000};
    Input in;
    Shake shake;
    std::uint64_t ticks = 1000;

    // One pass with exactly these keys held.
    LoopPass pass(std::initializer_list<Key> down, WindowEvents ev = {}, std::uint64_t step = 16) {
        nextSnapshot();
        for (Key k : down) in.set(k, true);
        return run(ev, step);
    }
    // One pass in which these keys went down and up again between two snapshots.
    LoopPass tap(std::initializer_list<Key> keys) {
        nextSnapshot();
        for (Key k : keys) {
            in.keyEvent(static_cast<std::size_t>(k), true);
            in.keyEvent(static_cast<std::size_t>(k), false);
        }
        return run({}, 16);
    }
    // Return on the title, then a pass with nothing held: a game in play.
    void startGame() {
        w.state = GameState::Title;
        pass({Key::Return});
        pass({});
        ASSERT_EQ(w.state, GameState::Playing);
    }
    // P held for one pass, up the next.
    void tapP() {
        pass({Key::P});
        pass({});
    }

private:
    void nextSnapshot() {
        in.advance();
        in.now.fill(false);
    }
    LoopPass run(WindowEvents ev, std::uint64_t step) {
        loop.events = ev;
        ticks += step;
        return stepLoop(loop, w, clock, ticks, in, shake);
    }
};
