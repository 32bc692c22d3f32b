// The gamepad plays through the held-key snapshot: a button does, in every state,
// exactly what the key it stands for does there.
#include "core/gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/loop.h"
#include "replay/world_hash.h"
#include "sim/boss.h"
#include "sim/flow.h"
#include "temp_workdir.h"

namespace {

// What one pass leaves behind, in full: the World, the loop's pause and the next draw.
struct Outcome {
    std::uint64_t world;
    bool paused;
    bool running;
    int nextDraw;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A state with everything in place for each of its keys to act: credits for every
// offer and the continue, bombs, a formation or a boss to fire at.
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

// One pass of the loop in `state` with this pass's input built by `press`, after a
// pass with nothing down (so a button or key held now has just gone down).
template <typename Press>
Outcome passIn(GameState state, Press press) {
    World w = worldIn(state);
    LoopState loop;
    FrameClock clock{1000};
    Input in;
    Shake shake;
    stepLoop(loop, w, clock, 1016, in, shake);
    in.advance();
    in.now.fill(false);
    press(in);
    w.rng = Rng::seeded(9);
    const LoopPass pass = stepLoop(loop, w, clock, 1032, in, shake);
    return {hashWorld(w), loop.paused, pass.running, w.rng.next()};
}

Outcome withKey(GameState s, Key k) {
    return passIn(s, [k](Input& in) { in.set(k, true); });
}
Outcome withButton(GameState s, PadButton b) {
    return passIn(s, [b](Input& in) {
        PadState pad;
        pad.set(b, true);
        applyPad(pad, in);
    });
}
Outcome idle(GameState s) {
    return passIn(s, [](Input&) {});
}

std::vector<Key> keysOf(PadButton b) {
    std::vector<Key> keys;
    for (const PadBinding& binding : kPadBindings) {
        if (binding.button == b) keys.push_back(binding.key);
    }
    return keys;
}

std::string caseName(GameState s, PadButton b) {
    return "state " + std::to_string(static_cast<int>(s)) + ", button " + std::to_string(static_cast<int>(b));
}

struct PadGameTest : InTempDir {};

// Every button in every state: of the keys it stands for, the state reads at most
// one, and the button does exactly what that key does (or nothing, as no key would).
TEST_F(PadGameTest, EachButtonInEachStateDoesWhatItsKeyDoes) {
    for (GameState s : kStates) {
        const Outcome none = idle(s);
        for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
            const auto b = static_cast<PadButton>(i);
            std::vector<Outcome> acting;
            for (Key k : keysOf(b)) {
                const Outcome o = withKey(s, k);
                if (!(o == none)) acting.push_back(o);
            }
            ASSERT_LE(acting.size(), 1u) << caseName(s, b) << ": the state reads two keys bound to one button";
            EXPECT_EQ(withButton(s, b), acting.empty() ? none : acting[0]) << caseName(s, b);
        }
    }
}

struct Role {
    const char* does;
    GameState state;
    PadButton button;
    Key key;
};

// What a player reaches on the pad: each row must act, and act as its key does.
constexpr Role kRoles[] = {
    {"steer left", GameState::Playing, PadButton::DpadLeft, Key::Left},
    {"steer right", GameState::BossFight, PadButton::DpadRight, Key::Right},
    {"fire", GameState::Playing, PadButton::South, Key::Space},
    {"fire at the boss", GameState::BossFight, PadButton::South, Key::Space},
    {"bomb", GameState::Playing, PadButton::East, Key::B},
    {"pause", GameState::Playing, PadButton::Start, Key::P},
    {"pause the boss fight", GameState::BossFight, PadButton::Start, Key::P},
    {"start a game", GameState::Title, PadButton::South, Key::Space},
    {"start a game with Start", GameState::Title, PadButton::Start, Key::Return},
    {"open the high scores", GameState::Title, PadButton::North, Key::H},
    {"back from the high scores", GameState::HighScores, PadButton::East, Key::R},
    {"back from game over", GameState::GameOver, PadButton::Start, Key::Return},
    {"continue", GameState::GameOver, PadButton::West, Key::C},
    {"buy item 1", GameState::Armory, PadButton::West, Key::Num1},
    {"buy item 2", GameState::Armory, PadButton::North, Key::Num2},
    {"buy item 3", GameState::Armory, PadButton::LeftShoulder, Key::Num3},
    {"buy item 4", GameState::Armory, PadButton::RightShoulder, Key::Num4},
    {"leave the shop", GameState::Armory, PadButton::South, Key::Space},
};

TEST_F(PadGameTest, EveryActionOfTheGameIsOnThePad) {
    for (const Role& r : kRoles) {
        const Outcome key = withKey(r.state, r.key);
        EXPECT_NE(key, idle(r.state)) << r.does << ": the key itself does nothing here";
        EXPECT_EQ(withButton(r.state, r.button), key) << r.does;
    }
}

// The fifth offer and the second fire control live on the triggers.
TEST_F(PadGameTest, TriggersBuyTheFifthOfferAndFire) {
    const auto trigger = [](bool left) {
        return [left](Input& in) {
            PadState pad;
            (left ? pad.leftTrigger : pad.rightTrigger) = 32767;
            applyPad(pad, in);
        };
    };
    EXPECT_NE(withKey(GameState::Armory, Key::Num5), idle(GameState::Armory));
    EXPECT_EQ(passIn(GameState::Armory, trigger(true)), withKey(GameState::Armory, Key::Num5));
    EXPECT_EQ(passIn(GameState::Playing, trigger(false)), withKey(GameState::Playing, Key::Space));
}

struct AxisCase {
    std::int16_t leftX, leftTrigger, rightTrigger;
    std::vector<Key> held;
};

// Past the dead zone the stick steers; a trigger counts from half way down.
TEST(PadAxes, DeadZoneAndTriggerThresholds) {
    const AxisCase cases[] = {
        {0, 0, 0, {}},
        {-kStickDeadZone, 0, 0, {}},
        {kStickDeadZone, 0, 0, {}},
        {-kStickDeadZone - 1, 0, 0, {Key::Left}},
        {kStickDeadZone + 1, 0, 0, {Key::Right}},
        {-32768, 0, 0, {Key::Left}},
        {0, kTriggerPressed - 1, kTriggerPressed - 1, {}},
        {0, kTriggerPressed, 0, {Key::Num5}},
        {0, 0, kTriggerPressed, {Key::Space}},
    };
    for (const AxisCase& c : cases) {
        PadState pad;
        pad.leftX = c.leftX;
        pad.leftTrigger = c.leftTrigger;
        pad.rightTrigger = c.rightTrigger;
        Input in;
        applyPad(pad, in);
        Input expected;
        for (Key k : c.held) expected.set(k, true);
        EXPECT_EQ(in.now, expected.now) << c.leftX << " " << c.leftTrigger << " " << c.rightTrigger;
    }
}

// The pad adds to the keyboard; a released button never lets go of a held key.
TEST(PadAxes, ThePadOnlyAddsToTheKeyboard) {
    Input in;
    in.set(Key::Space, true);
    in.set(Key::Left, true);
    PadState pad;
    pad.set(PadButton::East, true);
    applyPad(pad, in);
    EXPECT_TRUE(in.held(Key::Space));
    EXPECT_TRUE(in.held(Key::Left));
    EXPECT_TRUE(in.held(Key::B));
}

// A button held across passes acts once, as a held key does.
TEST_F(PadGameTest, AHeldButtonBombsOnce) {
    World w = worldIn(GameState::Playing);
    const int bombs = w.player.bombs;
    ASSERT_GT(bombs, 1);
    LoopState loop;
    FrameClock clock{1000};
    Input in;
    Shake shake;
    PadState pad;
    pad.set(PadButton::East, true);
    for (int i = 1; i <= 30; ++i) {
        in.advance();
        in.now.fill(false);
        applyPad(pad, in);
        stepLoop(loop, w, clock, 1000 + 16 * static_cast<std::uint64_t>(i), in, shake);
    }
    EXPECT_EQ(w.player.bombs, bombs - 1);
}

}  // namespace
