// One frame's keys: the held snapshot, the previous one, and the presses read
// from key events, so a tap shorter than a frame still acts once.
#include "core/input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/loop.h"
#include "loop_driver.h"
#include "sim/flow.h"

namespace {

constexpr std::size_t idx(Key k) { return static_cast<std::size_t>(k); }

// Each case: B in the last snapshot, B's events since (true: down, false: up),
// B in this snapshot.
TEST(Input, HeldReadsTheSnapshotAndPressedAlsoTheKeysEvents) {
    const struct {
        const char* what;
        bool before;
        std::vector<bool> events;
        bool now;
        bool pressed;
    } cases[] = {
        {"up", false, {}, false, false},
        {"went down, seen in the snapshot only", false, {}, true, true},
        {"went down with its event", false, {true}, true, true},
        {"held on", true, {}, true, false},
        {"let go", true, {false}, false, false},
        {"tapped between two frames", false, {true, false}, false, true},
        {"tapped twice between two frames: one frame, one press", false, {true, false, true, false}, false, true},
        {"let go and pressed again between two frames", true, {false, true}, true, true},
        {"held, let go, tapped and let go again", true, {false, true, false}, false, true},
        // SDL may read a key into its keyboard state a pass before it hands out the
        // key's event: that event is the press the last snapshot already showed.
        {"its event late, after the snapshot showed it", true, {true}, true, false},
        {"late, then let go and pressed again", true, {true, false, true}, true, true},
    };
    for (const auto& c : cases) {
        Input in;
        in.now[idx(Key::B)] = c.before;
        in.advance();
        for (const bool down : c.events) in.keyEvent(idx(Key::B), down);
        in.now[idx(Key::B)] = c.now;
        EXPECT_EQ(in.held(Key::B), c.now) << c.what;
        EXPECT_EQ(in.pressed(Key::B), c.pressed) << c.what;
        EXPECT_FALSE(in.pressed(Key::C)) << c.what;  // an event is one key's
        in.advance();                                // the next frame, nothing new
        EXPECT_EQ(in.held(Key::B), c.now) << c.what;
        EXPECT_FALSE(in.pressed(Key::B)) << c.what << ": a press acts once";
    }
}

// The loop takes a Return that went to fullscreen away from the rules, its event
// and all; a scancode past the table (SDL's count may grow) is ignored.
TEST(Input, AKeySetUpLosesItsPressAndStrayScancodesAreIgnored) {
    Input in;
    in.keyEvent(idx(Key::Return), true);
    in.set(Key::Return, true);
    in.set(Key::Return, false);
    EXPECT_FALSE(in.pressed(Key::Return));
    in.keyEvent(kScancodeCount, true);
    in.keyEvent(kScancodeCount + 1000, true);
    for (std::size_t i = 0; i < kScancodeCount; ++i) EXPECT_FALSE(in.pressed(static_cast<Key>(i))) << i;
}

// Passes of the loop in which keys were only tapped.
struct TapFixture : LoopDriver {
    void play() {
        startNewGame(w);
        tap({});
    }
};

TEST_F(TapFixture, EveryOneShotKeyActsOnATapShorterThanAFrame) {
    tap({Key::Return});
    EXPECT_EQ(w.state, GameState::Playing);
    const int bombs = w.player.bombs;
    tap({Key::B});
    EXPECT_EQ(w.player.bombs, bombs - 1);
    tap({});
    EXPECT_EQ(w.player.bombs, bombs - 1) << "one tap, one bomb";
    tap({Key::P});
    EXPECT_TRUE(loop.paused);
    tap({Key::P});
    EXPECT_FALSE(loop.paused);
    EXPECT_FALSE(tap({Key::Escape}).running);
}

// Movement and fire read the keys held at the frame: a tap between two frames
// neither steers nor fires, as a key held for no time at all.
TEST_F(TapFixture, MovementAndFireStayHeldKeys) {
    play();
    const float x = w.player.x;
    const auto shipShots = [this] {
        return std::count_if(w.bullets.begin(), w.bullets.end(), [](const Bullet& b) { return !b.hostile; });
    };
    tap({Key::Space, Key::D, Key::Right});
    tap({Key::A, Key::Left});
    EXPECT_EQ(w.player.x, x);
    EXPECT_EQ(shipShots(), 0);
}

// Alt+Return tapped together is the fullscreen chord, and only that.
TEST_F(TapFixture, ATappedAltReturnTogglesFullscreenAndNothingElse) {
    for (Key alt : {Key::LeftAlt, Key::RightAlt}) {
        EXPECT_TRUE(tap({alt, Key::Return}).toggleFullscreen);
        EXPECT_EQ(w.state, GameState::Title);
        EXPECT_FALSE(tap({}).toggleFullscreen);
    }
    EXPECT_FALSE(tap({Key::Return}).toggleFullscreen);
    EXPECT_EQ(w.state, GameState::Playing);
}

}  // namespace
