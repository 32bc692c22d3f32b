// Whole frames driven with chosen tick counts and keys.
#include <gtest/gtest.h>

#include "app/frame.h"
#include "core/world.h"
#include "sim/flow.h"

namespace {

struct FrameFixture : ::testing::Test {
    World w = makeWorld();
    FrameClock clock{1000};
    Input in;
    Shake shake;

    // Runs one frame at `ticks` with the keys in `in` and returns whether to go on.
    bool frameAt(std::uint64_t ticks) {
        const bool running = runFrame(w, clock, ticks, in, shake);
        in.advance();
        return running;
    }
};

TEST_F(FrameFixture, FirstFrameDtIsTimeSinceStartUp) {
    frameAt(1016);
    EXPECT_FLOAT_EQ(w.flamePhase, 0.016f * 20);
    EXPECT_EQ(clock.lastTicks, 1016u);
}

TEST(FrameClock, LongStallIsCappedAtATenthOfASecond) {
    struct Case {
        std::uint64_t elapsedMs;
        float dt;
    };
    const Case cases[] = {{99, 0.099f}, {100, 0.1f}, {101, 0.1f}, {5000, 0.1f}};
    for (const Case& c : cases) {
        World w = makeWorld();
        FrameClock clock{1000};
        Shake shake;
        runFrame(w, clock, 1000 + c.elapsedMs, Input{}, shake);
        EXPECT_FLOAT_EQ(w.flamePhase, c.dt * 20) << c.elapsedMs << " ms";
    }
}

TEST_F(FrameFixture, HitStopFreezesPlayButStillRunsTheHandler) {
    w.state = GameState::Title;
    w.hitStopTimer = 0.03f;
    w.shakeTimer = 0.5f;
    in.set(Key::Return, true);  // the title handler still sees keys during a freeze
    frameAt(1020);
    EXPECT_FLOAT_EQ(w.hitStopTimer, 0.01f);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.5f);
    EXPECT_FLOAT_EQ(w.flamePhase, 0);

    // The last frozen frame brings the timer to or below 0 and is still frozen.
    frameAt(1040);
    EXPECT_LE(w.hitStopTimer, 0);
    EXPECT_FLOAT_EQ(w.hitStopTimer, -0.01f);
    EXPECT_FLOAT_EQ(w.flamePhase, 0);

    // Time runs again from the next frame; the timer stays below 0.
    frameAt(1050);
    EXPECT_FLOAT_EQ(w.flamePhase, 0.01f * 20);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.49f);
    EXPECT_FLOAT_EQ(w.hitStopTimer, -0.01f);
}

TEST_F(FrameFixture, QuitAndEscapeEndTheLoopAfterTheFrame) {
    EXPECT_TRUE(frameAt(1010));
    in.quitRequested = true;
    EXPECT_FALSE(runFrame(w, clock, 1020, in, shake));
    EXPECT_FLOAT_EQ(w.flamePhase, 0.02f * 20);  // that frame still ran in full

    Input esc;
    esc.set(Key::Escape, true);
    EXPECT_FALSE(runFrame(w, clock, 1030, esc, shake));
}

TEST_F(FrameFixture, TimerTickRunsShakeAndLapsesTheCombo) {
    w.shakeTimer = 0.05f;
    w.combo = 6;
    w.comboTimer = 0.02f;
    frameAt(1010);
    EXPECT_EQ(w.combo, 6);
    frameAt(1030);
    EXPECT_EQ(w.combo, 1);  // lapses on any screen, here the title
    EXPECT_FLOAT_EQ(w.comboTimer, -0.01f);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.02f);
    frameAt(1100);
    EXPECT_FLOAT_EQ(w.shakeTimer, -0.05f);
    EXPECT_FLOAT_EQ(w.comboTimer, -0.01f);  // not counted once at or below 0
}

// Frames at dt 0 (same tick count) scroll no star, so the shake makes the only draws.
TEST_F(FrameFixture, ShakeDrawsHorizontalFirstOnlyWhileTheTimerIsAboveZero) {
    frameAt(1000);
    w.shakeTimer = 1.0f;
    for (unsigned seed : {1u, 99u, 12345u}) {
        w.rng = Rng::seeded(seed);
        Rng hand = w.rng;
        const int rx = hand.next() % 12 - 6;
        const int ry = hand.next() % 12 - 6;
        frameAt(1000);
        EXPECT_FLOAT_EQ(shake.x, static_cast<float>(rx));
        EXPECT_FLOAT_EQ(shake.y, static_cast<float>(ry));
    }
    for (int i = 0; i < 500; ++i) {
        frameAt(1000);
        ASSERT_TRUE(shake.x >= -6 && shake.x <= 5 && shake.y >= -6 && shake.y <= 5);
    }

    w.shakeTimer = 0;
    const Rng before = w.rng;
    frameAt(1000);
    EXPECT_EQ(shake.x, 0);
    EXPECT_EQ(shake.y, 0);
    EXPECT_EQ(w.rng.words, before.words);  // no draw without shake
}

}  // namespace
