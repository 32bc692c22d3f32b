// The player's keys through the media layer's map onto the keys the rules read: a
// rebound key acts exactly as the rules' own did, the old one no longer does, and a
// key another action of the same screen has is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/frame.h"
#include "core/controls.h"
#include "play_builders.h"

namespace {

constexpr std::uint16_t k(Key key) { return static_cast<std::uint16_t>(key); }
constexpr std::uint16_t kF = 9;
constexpr std::uint16_t kN = 17;

// One pass of the media layer: physical keys held now, and the taps since the last pass.
struct Keyboard {
    std::array<bool, kScancodeCount> held{};
    void pass(const KeyMap& map, Input& in, std::initializer_list<std::uint16_t> taps = {}) {
        in.advance();
        for (std::uint16_t t : taps) {
            mapKeyEvent(map, t, true, in);
            mapKeyEvent(map, t, false, in);
        }
        mapSnapshot(map, held.data(), held.size(), in);
    }
};

TEST(KeyMap, TheDefaultKeysMapEveryKeyToItselfOnEveryScreen) {
    const Bindings defaults = defaultBindings();
    for (std::size_t s = 0; s < kKeyScreenCount; ++s)
        EXPECT_EQ(keyMapFor(defaults, static_cast<KeyScreen>(s)), KeyMap{});
}

TEST(KeyMap, EachStateReadsItsOwnScreensKeys) {
    const std::pair<GameState, KeyScreen> cases[] = {
        {GameState::Title, KeyScreen::Title},        {GameState::Playing, KeyScreen::Play},
        {GameState::BossFight, KeyScreen::Play},     {GameState::Armory, KeyScreen::Shop},
        {GameState::GameOver, KeyScreen::AfterGame}, {GameState::HighScores, KeyScreen::AfterGame},
    };
    for (const auto& [state, screen] : cases) EXPECT_EQ(keyScreenOf(state), screen) << static_cast<int>(state);
    // A screen without the actions keeps every key, whatever the player moved.
    Bindings b = defaultBindings();
    Action holder{};
    ASSERT_EQ(bindKey(b, Action::Fire, kF, holder), BindResult::Bound);
    EXPECT_EQ(keyMapFor(b, KeyScreen::Other), KeyMap{});
}

TEST(KeyMap, AReboundFireKeyFiresAndTheOldOneDoesNot) {
    Bindings b = defaultBindings();
    Action holder{};
    ASSERT_EQ(bindKey(b, Action::Fire, kF, holder), BindResult::Bound);
    const KeyMap map = keyMapFor(b, KeyScreen::Play);

    struct Case {
        std::uint16_t held;
        bool fires;
    };
    for (const Case c : {Case{kF, true}, Case{k(Key::Space), false}}) {
        SCOPED_TRACE(c.held);
        World w = playWorld();
        FrameClock clock{0};
        Shake shake;
        Input in;
        Keyboard keys;
        keys.held[c.held] = true;
        keys.pass(map, in);
        runFrame(w, clock, 16, in, shake);
        const bool shipFired =
            std::any_of(w.bullets.begin(), w.bullets.end(), [](const Bullet& bullet) { return !bullet.hostile; });
        EXPECT_EQ(shipFired, c.fires);
    }
    // Elsewhere Space is still the shop's: the map of another screen leaves it alone.
    EXPECT_EQ(keyMapFor(b, KeyScreen::Shop)[k(Key::Space)], k(Key::Space));
    EXPECT_EQ(keyMapFor(b, KeyScreen::Shop)[kF], kF);
}

TEST(KeyMap, AReboundBombKeyTappedBetweenFramesSpendsOneBomb) {
    Bindings b = defaultBindings();
    Action holder{};
    ASSERT_EQ(bindKey(b, Action::Bomb, kN, holder), BindResult::Bound);
    const KeyMap map = keyMapFor(b, KeyScreen::Play);
    World w = playWorld();
    const int bombs = w.player.bombs;
    FrameClock clock{0};
    Shake shake;
    Input in;
    Keyboard keys;
    keys.pass(map, in, {kN});  // down and up again before the snapshot
    runFrame(w, clock, 16, in, shake);
    EXPECT_EQ(w.player.bombs, bombs - 1);
    keys.pass(map, in, {k(Key::B)});  // the old key
    runFrame(w, clock, 32, in, shake);
    EXPECT_EQ(w.player.bombs, bombs - 1);
}

// Space held in play, where it no longer fires, must not close the shop as it opens: a
// key held across a change of map is held from before; a new press still acts.
TEST(KeyMap, AKeyHeldAcrossAChangeOfScreenIsNoNewPress) {
    Bindings b = defaultBindings();
    Action holder{};
    ASSERT_EQ(bindKey(b, Action::Fire, kF, holder), BindResult::Bound);
    Input in;
    Keyboard keys;
    keys.held[k(Key::Space)] = true;
    keys.pass(keyMapFor(b, KeyScreen::Play), in);  // the last pass of play: Space reads as nothing
    keys.pass(keyMapFor(b, KeyScreen::Shop), in);  // the shop's first: Space is the shop's again
    holdOverKeys(in);
    EXPECT_TRUE(in.held(Key::Space));
    EXPECT_FALSE(in.pressed(Key::Space));
    keys.held[k(Key::Space)] = false;
    keys.pass(keyMapFor(b, KeyScreen::Shop), in);                   // let go
    keys.pass(keyMapFor(b, KeyScreen::Shop), in, {k(Key::Space)});  // and tapped
    holdOverKeys(in);
    EXPECT_TRUE(in.pressed(Key::Space));
}

TEST(KeyMap, MovementAndTheMenusTwoKeyActionsTakeOneNewKey) {
    Bindings b = defaultBindings();
    Action holder{};
    ASSERT_EQ(bindKey(b, Action::Left, 13, holder), BindResult::Bound);  // J
    const KeyMap play = keyMapFor(b, KeyScreen::Play);
    EXPECT_EQ(play[13], k(Key::Left));
    EXPECT_EQ(play[k(Key::A)], 0);
    EXPECT_EQ(play[k(Key::Left)], 0);
    EXPECT_EQ(play[k(Key::D)], k(Key::D));  // right is untouched
    ASSERT_EQ(bindKey(b, Action::Start, k(Key::Space), holder), BindResult::Bound);
    const KeyMap title = keyMapFor(b, KeyScreen::Title);
    EXPECT_EQ(title[k(Key::Space)], k(Key::Space));
    EXPECT_EQ(title[k(Key::Return)], 0);
}

TEST(KeyMap, AKeyAnotherActionOfTheScreenHasIsRefused) {
    struct Case {
        Action action;
        std::uint16_t code;
        BindResult result;
        Action holder;
    };
    const Case cases[] = {
        {Action::Bomb, k(Key::A), BindResult::Taken, Action::Left},
        {Action::Fire, k(Key::P), BindResult::Taken, Action::Pause},
        {Action::Item2, k(Key::Num1), BindResult::Taken, Action::Item1},
        {Action::HighScores, k(Key::Return), BindResult::Taken, Action::Start},
        {Action::Fire, k(Key::Escape), BindResult::Reserved, Action::Fire},
        {Action::Fire, k(Key::M), BindResult::Reserved, Action::Fire},
        {Action::Start, k(Key::O), BindResult::Reserved, Action::Start},       // the title opens the options with it
        {Action::LeaveShop, k(Key::B), BindResult::Bound, Action::LeaveShop},  // B bombs in play, not in the shop
        {Action::Fire, k(Key::Space), BindResult::Bound, Action::Fire},        // its own key again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(actionRow(c.action).label);
        Bindings b = defaultBindings();
        Action holder = c.action;
        EXPECT_EQ(bindKey(b, c.action, c.code, holder), c.result);
        EXPECT_EQ(holder, c.holder);
        if (c.result != BindResult::Bound) {
            EXPECT_EQ(b, defaultBindings());
        }
    }
}

TEST(KeyNames, EveryNameReadsBackAsItsKey) {
    std::array<char, 12> spare{};
    for (std::uint16_t code = 1; code < kScancodeCount; ++code) {
        EXPECT_EQ(keyFromName(keyName(code, spare)), code) << keyName(code, spare);
    }
    EXPECT_EQ(keyFromName("space"), k(Key::Space));
    EXPECT_EQ(keyFromName("F11"), k(Key::F11));
    EXPECT_EQ(keyFromName("NOPE"), 0);
    EXPECT_EQ(keyFromName(""), 0);
}

}  // namespace
