// A touch screen plays through the held-key snapshot: a tap, a held finger and each
// button do, in every state, exactly what the keys they stand for do there.
#include "core/touch.h"

#include <gtest/gtest.h>

#include <string>

#include "app/loop.h"
#include "replay/world_hash.h"
#include "sim/boss.h"
#include "sim/flow.h"
#include "temp_workdir.h"

namespace {

struct Outcome {
    std::uint64_t world;
    bool paused;
    bool running;
    int nextDraw;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

World worldIn(GameState state) {
    World w = makeWorld(5);
    startNewGame(w);
    if (state == GameState::BossFight) {
        w.enemies.clear();
        w.wave = 5;
        spawnBoss(w, 5);
    }
    w.state = state;
    w.player.credits = 5000;
    return w;
}

constexpr GameState kStates[] = {GameState::Title,  GameState::HighScores, GameState::GameOver,
                                 GameState::Armory, GameState::Playing,    GameState::BossFight};

// One pass in `state` after one with nothing down; `press` builds this pass's input
// (it sees the World, as the touch map does).
template <typename Press>
Outcome passIn(GameState state, Press press, float* shipX = nullptr) {
    World w = worldIn(state);
    LoopState loop;
    FrameClock clock{1000};
    Input in;
    Shake shake;
    stepLoop(loop, w, clock, 1016, in, shake);
    in.advance();
    in.now.fill(false);
    press(w, in);
    w.rng = Rng::seeded(9);
    const LoopPass pass = stepLoop(loop, w, clock, 1032, in, shake);
    if (shipX) *shipX = w.player.x;
    return {hashWorld(w), loop.paused, pass.running, w.rng.next()};
}

Outcome withKeys(GameState s, std::initializer_list<Key> keys) {
    return passIn(s, [keys](const World&, Input& in) {
        for (Key k : keys) in.set(k, true);
    });
}
Outcome withTouch(GameState s, void (*touches)(TouchState&, const World&), float* shipX = nullptr) {
    return passIn(
        s,
        [touches](const World& w, Input& in) {
            TouchState t;
            touches(t, w);
            applyTouch(t, w, in);
        },
        shipX);
}
Outcome idle(GameState s) {
    return passIn(s, [](const World&, Input&) {});
}

std::string named(GameState s) { return "state " + std::to_string(static_cast<int>(s)); }

struct TouchGameTest : InTempDir {};

// A tap shorter than a frame (down and up between two passes) on each screen: Return
// on the title, game over and the scores, Space in the shop, nothing in play.
TEST_F(TouchGameTest, ATapIsTheScreensConfirmingKey) {
    const auto tap = [](TouchState& t, const World&) {
        t.fingerDown(600, 450);
        t.fingerUp();
    };
    for (GameState s : kStates) {
        Key key = Key::Return;
        const bool confirms = touchTapKey(s, key);
        EXPECT_EQ(confirms, s != GameState::Playing && s != GameState::BossFight) << named(s);
        const Outcome expected = confirms ? withKeys(s, {key}) : idle(s);
        if (confirms) {
            EXPECT_NE(expected, idle(s)) << named(s) << ": the key itself does nothing here";
        }
        EXPECT_EQ(withTouch(s, tap), expected) << named(s);
    }
}

// In play a finger held on the field steers toward itself and fires: left of the
// ship is Left and Space, right of it Right and Space, over its middle Space alone;
// a finger on the panel beside the field does nothing.
TEST_F(TouchGameTest, AHeldFingerSteersTowardItselfAndFires) {
    struct Case {
        const char* where;
        void (*touches)(TouchState&, const World&);
        std::initializer_list<Key> keys;
    };
    const Case cases[] = {
        {"left of the ship",
         [](TouchState& t, const World& w) { t.fingerDown(w.player.x - 100, 500); },
         {Key::Left, Key::Space}},
        {"right of the ship",
         [](TouchState& t, const World& w) { t.fingerDown(w.player.x + 150, 800); },
         {Key::Right, Key::Space}},
        {"over its middle",
         [](TouchState& t, const World& w) { t.fingerDown(w.player.x + w.player.w / 2 + kTouchSteerDeadZone, 300); },
         {Key::Space}},
        {"moved there after going down",
         [](TouchState& t, const World&) {
             t.fingerDown(650, 500);
             t.fingerMoved(40, 500);
         },
         {Key::Left, Key::Space}},
        {"on the panel", [](TouchState& t, const World&) { t.fingerDown(kFieldWidth + 10, 500); }, {}},
        {"lifted",
         [](TouchState& t, const World& w) {
             t.fingerDown(w.player.x - 100, 500);
             t.fingerUp();
         },
         {}},
    };
    for (GameState s : {GameState::Playing, GameState::BossFight}) {
        for (const Case& c : cases) {
            float touched = 0, keyed = 0;
            const Outcome byTouch = withTouch(s, c.touches, &touched);
            const Outcome byKeys = passIn(
                s,
                [&c](const World&, Input& in) {
                    for (Key k : c.keys) in.set(k, true);
                },
                &keyed);
            EXPECT_EQ(byTouch, byKeys) << named(s) << ", " << c.where;
            EXPECT_EQ(touched, keyed) << named(s) << ", " << c.where;
        }
    }
    // The steering cases above are not all alike: the ship goes where the finger is.
    float left = 0, right = 0;
    withTouch(
        GameState::Playing, [](TouchState& t, const World&) { t.fingerDown(30, 500); }, &left);
    withTouch(
        GameState::Playing, [](TouchState& t, const World&) { t.fingerDown(690, 500); }, &right);
    EXPECT_LT(left, worldIn(GameState::Playing).player.x);
    EXPECT_GT(right, worldIn(GameState::Playing).player.x);
}

// Each button, tapped for less than a frame, does what its key does.
TEST_F(TouchGameTest, EachButtonIsItsKey) {
    struct Case {
        GameState state;
        std::size_t button;
    };
    const Case cases[] = {
        {GameState::Playing, 0},                              // bomb
        {GameState::Playing, 1},                              // pause
        {GameState::BossFight, 1}, {GameState::GameOver, 2},  // continue
        {GameState::Armory, 3},    {GameState::Armory, 4},   {GameState::Armory, 5},
        {GameState::Armory, 6},    {GameState::Armory, 7},
    };
    static std::size_t button;  // the function pointer below takes no capture
    for (const Case& c : cases) {
        button = c.button;
        const Outcome expected = withKeys(c.state, {kTouchButtonKeys[c.button]});
        EXPECT_NE(expected, idle(c.state)) << named(c.state) << ", button " << c.button << ": its key does nothing";
        EXPECT_EQ(withTouch(c.state,
                            [](TouchState& t, const World&) {
                                t.button(button, true);
                                t.button(button, false);
                            }),
                  expected)
            << named(c.state) << ", button " << c.button;
    }
}

}  // namespace

// One tap presses once: still held in the next pass it is no new press, and the
// latches are spent by the pass that read them.
TEST(TouchLatches, ATouchPressesOnceAndIsSpent) {
    World w = worldIn(GameState::Title);
    TouchState t;
    Input in;
    t.fingerDown(100, 100);
    t.button(0, true);
    applyTouch(t, w, in);
    EXPECT_TRUE(in.pressed(Key::Return));
    EXPECT_TRUE(in.pressed(Key::B));
    EXPECT_TRUE(in.held(Key::B));
    in.advance();
    in.now.fill(false);
    applyTouch(t, w, in);
    EXPECT_FALSE(in.pressed(Key::Return));
    EXPECT_FALSE(in.pressed(Key::B));
    EXPECT_TRUE(in.held(Key::B)) << "a button held is a key held";
    t.button(kTouchButtonCount, true);  // from the page: out of range, ignored
    t.button(0, false);
    in.advance();
    in.now.fill(false);
    applyTouch(t, w, in);
    EXPECT_FALSE(in.held(Key::B));
}

// Without a touch nothing changes, and a touch only adds to the keyboard.
TEST(TouchLatches, NoTouchChangesNothingAndTouchOnlyAdds) {
    for (GameState s : kStates) {
        World w = worldIn(s);
        Input in;
        in.set(Key::D, true);
        in.keyEvent(static_cast<std::size_t>(Key::H), true);
        const Input before = in;
        TouchState none;
        applyTouch(none, w, in);
        EXPECT_EQ(in.now, before.now) << named(s);
        EXPECT_EQ(in.wentDown, before.wentDown) << named(s);
        EXPECT_EQ(in.eventDown, before.eventDown) << named(s);

        TouchState held;
        held.fingerDown(20, 500);
        held.button(1, true);
        applyTouch(held, w, in);
        EXPECT_TRUE(in.held(Key::D)) << named(s);
        EXPECT_TRUE(in.pressed(Key::H)) << named(s);
    }
}
