// Watching a replay: the recorded frames at the pace they were played, four times that
// with F held, none while paused, and the player's other keys change nothing.
#include "app/watch.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/loop.h"
#include "replay/recorder.h"
#include "replay/world_hash.h"
#include "sim/flow.h"
#include "temp_workdir.h"

namespace {

constexpr std::size_t at(Key k) { return static_cast<std::size_t>(k); }

// A game of 200 frames of 16 ms, fire held, the first starting it from the title.
replay::Replay aGame() {
    World w = makeWorld(17);
    replay::Recorder rec;
    LoopState loop;
    loop.recorder = &rec;
    FrameClock clock{0};
    Input in;
    Shake shake;
    std::uint64_t ticks = 0;
    for (int i = 0; i < 200; ++i) {
        in.advance();
        in.now[at(Key::Return)] = i == 0;
        in.now[at(Key::Space)] = i > 0;
        stepLoop(loop, w, clock, ticks += 16, in, shake);
    }
    return rec.replay(w, 0);
}

Input keys(std::initializer_list<Key> down) {
    Input in;
    for (const Key k : down) in.now[at(k)] = true;
    return in;
}

struct Watching : InTempDir {
    std::unique_ptr<Watch> w = std::make_unique<Watch>();
    std::uint64_t ticks = 1000;
    WatchPass pass(std::uint64_t ms, const Input& in) { return stepWatch(*w, ticks += ms, in); }
};

TEST_F(Watching, PlaysAtThePaceItWasPlayedAndFourTimesThatWithF) {
    const replay::Replay r = aGame();
    ASSERT_EQ(r.ending.frames, 200u);
    beginWatch(*w, r, ticks);
    for (int i = 0; i < 10; ++i) pass(16, {});
    EXPECT_EQ(w->played, 10u);
    for (int i = 0; i < 10; ++i) pass(16, keys({Key::F}));
    EXPECT_EQ(w->played, 50u);
    EXPECT_TRUE(w->fast);
    pass(16, keys({Key::P}));  // pauses before this pass plays
    EXPECT_TRUE(w->paused);
    const std::uint64_t frozen = hashWorld(w->world);
    for (int i = 0; i < 20; ++i) pass(16, {});
    EXPECT_EQ(w->played, 50u);
    EXPECT_EQ(hashWorld(w->world), frozen);
    pass(16, keys({Key::P}));
    EXPECT_FALSE(w->paused);
    EXPECT_EQ(w->played, 51u);
    // A stall plays on no further than a few frames at once.
    pass(60'000, {});
    EXPECT_LE(w->played, 51u + 4 * replay::kMaxDeltaMs / 16);
    WatchPass p;
    while (!(p = pass(16, keys({Key::F}))).ended) ASSERT_LT(w->played, 200u);
    EXPECT_EQ(w->played, 200u);
    EXPECT_EQ(hashWorld(w->world), r.ending.worldHash);
}

TEST_F(Watching, ThePlayersOtherKeysChangeNothingAndEscapeOrRLeave) {
    const replay::Replay r = aGame();
    auto plain = std::make_unique<Watch>();
    beginWatch(*plain, r, ticks);
    beginWatch(*w, r, ticks);
    const Input meddling =
        keys({Key::A, Key::Left, Key::D, Key::Space, Key::B, Key::C, Key::Num1, Key::H, Key::Return});
    for (int i = 0; i < 120; ++i) {
        stepWatch(*plain, ticks + 16, {});
        pass(16, meddling);
    }
    EXPECT_EQ(w->played, plain->played);
    EXPECT_EQ(hashWorld(w->world), hashWorld(plain->world));
    for (const Key leave : {Key::Escape, Key::R}) {
        beginWatch(*w, r, ticks);
        const WatchPass p = pass(16, keys({leave}));
        EXPECT_TRUE(p.left);
        EXPECT_FALSE(p.quit);
        EXPECT_EQ(w->played, 0u);
    }
}

}  // namespace
