// The loop around the frame: pause, focus, a hidden window and the fullscreen keys.
#include "app/loop.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "loop_driver.h"
#include "replay/world_hash.h"
#include "sim/boss.h"
#include "sim/flow.h"

namespace {

struct LoopFixture : LoopDriver {};

constexpr WindowEvents kFocusLost{.focusLost = true};
constexpr WindowEvents kHidden{.visibility = Visibility::Hidden};
constexpr WindowEvents kShown{.visibility = Visibility::Shown};
constexpr WindowEvents kExposed{.exposed = true};

// A World in mid-fight: shots, particles and timers all running, so a frozen frame shows.
void busyPlay(LoopFixture& f) {
    f.startGame();
    for (int i = 0; i < 40; ++i) f.pass({Key::Space, i % 2 ? Key::Left : Key::Right});
    f.w.shakeTimer = 0.5f;
    f.w.comboTimer = 2;
    f.w.combo = 3;
}

TEST_F(LoopFixture, PauseFreezesTheWorldAndTheRandomSequenceOverManyPasses) {
    w = makeWorld(76);
    w.rng = Rng::seeded(77);
    busyPlay(*this);
    pass({Key::P});
    const std::uint64_t frozen = hashWorld(w);
    const Shake shakeAtPause = shake;
    // Every key the rules read, held and tapped, for ten seconds of paused passes.
    for (int i = 0; i < 600; ++i) {
        const bool odd = i % 2 != 0;
        EXPECT_TRUE(pass(odd ? std::initializer_list<Key>{Key::Space, Key::B, Key::Left}
                             : std::initializer_list<Key>{Key::Return, Key::Num1, Key::C})
                        .running);
    }
    EXPECT_EQ(hashWorld(w), frozen);
    EXPECT_EQ(shake.x, shakeAtPause.x);
    EXPECT_EQ(shake.y, shakeAtPause.y);
    const int drawAfterPause = w.rng.next();

    // The same game without the pause makes the same next draw: the paused passes drew none.
    w = makeWorld(76);
    loop = {};
    clock = FrameClock{1000};
    in = {};
    ticks = 1000;
    w.rng = Rng::seeded(77);
    busyPlay(*this);
    EXPECT_EQ(w.rng.next(), drawAfterPause);
}

TEST_F(LoopFixture, TheFirstFrameAfterResumingMeasuresFromTheResume) {
    startGame();
    tapP();
    const float flame = w.flamePhase;
    for (int i = 0; i < 10; ++i) pass({}, {}, 1000);  // ten seconds paused
    pass({Key::P}, {}, 500);                          // the resume shows the frozen World once more
    EXPECT_FALSE(loop.paused);
    EXPECT_FLOAT_EQ(w.flamePhase, flame);
    pass({}, {}, 20);
    EXPECT_FLOAT_EQ(w.flamePhase, flame + 0.020f * 20);
}

struct AwayCase {
    const char* name;
    GameState state;
    WindowEvents ev;
    bool pauses;
};

class AwayTest : public LoopFixture, public ::testing::WithParamInterface<AwayCase> {};

// Losing the window pauses play; on the menus nothing is paused.
TEST_P(AwayTest, LosingTheWindowPausesOnlyPlay) {
    const AwayCase& c = GetParam();
    if (c.state == GameState::BossFight) spawnBoss(w, 5);
    w.state = c.state;
    pass({}, c.ev);
    EXPECT_EQ(loop.paused, c.pauses);
}

INSTANTIATE_TEST_SUITE_P(Events, AwayTest,
                         ::testing::Values(AwayCase{"PlayFocusLost", GameState::Playing, kFocusLost, true},
                                           AwayCase{"BossFocusLost", GameState::BossFight, kFocusLost, true},
                                           AwayCase{"PlayHidden", GameState::Playing, kHidden, true},
                                           AwayCase{"PlayExposed", GameState::Playing, kExposed, false},
                                           AwayCase{"TitleFocusLost", GameState::Title, kFocusLost, false},
                                           AwayCase{"ArmoryFocusLost", GameState::Armory, kFocusLost, false},
                                           AwayCase{"GameOverHidden", GameState::GameOver, kHidden, false},
                                           AwayCase{"HighScoresFocusLost", GameState::HighScores, kFocusLost, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopFixture, POnTheMenusDoesNothing) {
    for (GameState s : {GameState::Title, GameState::Armory, GameState::GameOver, GameState::HighScores}) {
        w.state = s;
        tapP();
        EXPECT_FALSE(loop.paused) << static_cast<int>(s);
        EXPECT_EQ(w.state, s);
    }
}

TEST_F(LoopFixture, FocusComingBackDoesNotResumeButPDoes) {
    startGame();
    pass({}, kFocusLost);
    pass({}, kExposed);
    pass({}, kShown);
    EXPECT_TRUE(loop.paused);
    tapP();
    EXPECT_FALSE(loop.paused);
}

TEST_F(LoopFixture, EscapeAndTheCloseButtonStillQuitFromAPausedGame) {
    startGame();
    tapP();
    EXPECT_FALSE(pass({Key::Escape}).running);
    in = {};
    in.quitRequested = true;
    loop.events = {};
    EXPECT_FALSE(stepLoop(loop, w, clock, ticks + 16, in, shake).running);
    EXPECT_TRUE(loop.paused);
}

TEST_F(LoopFixture, APausedGameDrawsOnlyWhenThePictureNeedsIt) {
    startGame();
    EXPECT_TRUE(pass({Key::P}).draw);  // the overlay goes up once
    EXPECT_TRUE(waitsForEvents(loop));
    EXPECT_FALSE(pass({}).draw);
    EXPECT_FALSE(pass({Key::Space}).draw);
    EXPECT_TRUE(pass({}, kExposed).draw);
    EXPECT_FALSE(pass({}).draw);
    EXPECT_TRUE(pass({Key::F11}).toggleFullscreen);  // a new window size needs a new picture
    EXPECT_FALSE(pass({}).draw);
    EXPECT_TRUE(pass({Key::P}).draw);  // resumed: the picture without the overlay
    EXPECT_FALSE(waitsForEvents(loop));
    EXPECT_TRUE(pass({}).draw);
}

TEST_F(LoopFixture, AHiddenWindowDrawsNothingRunsNothingAndResumesWithAFreshClock) {
    w.state = GameState::Title;
    pass({});
    const std::uint64_t before = hashWorld(w);
    EXPECT_FALSE(pass({}, kHidden).draw);
    EXPECT_TRUE(waitsForEvents(loop));
    EXPECT_FALSE(pass({Key::Return}, {}, 60000).draw);  // a minute later, a key seen while hidden
    EXPECT_EQ(hashWorld(w), before);
    EXPECT_EQ(w.state, GameState::Title);
    EXPECT_TRUE(pass({}, kShown, 30000).draw);
    EXPECT_FALSE(waitsForEvents(loop));
    const float flame = w.flamePhase;
    pass({}, {}, 16);
    EXPECT_FLOAT_EQ(w.flamePhase, flame + 0.016f * 20);  // the first frame after is one step, not a minute
}

TEST_F(LoopFixture, AGameHiddenInPlayComesBackPaused) {
    startGame();
    pass({}, kHidden);
    EXPECT_TRUE(pass({}, kShown).draw);
    EXPECT_TRUE(loop.paused);
    EXPECT_TRUE(waitsForEvents(loop));
}

TEST_F(LoopFixture, F11AndAltReturnToggleFullscreenOncePerPress) {
    w.state = GameState::HighScores;
    EXPECT_TRUE(pass({Key::F11}).toggleFullscreen);
    EXPECT_FALSE(pass({Key::F11}).toggleFullscreen);
    EXPECT_FALSE(pass({}).toggleFullscreen);
    for (Key alt : {Key::LeftAlt, Key::RightAlt}) {
        pass({alt});
        EXPECT_TRUE(pass({alt, Key::Return}).toggleFullscreen);
        EXPECT_FALSE(pass({alt, Key::Return}).toggleFullscreen);
        pass({});
    }
    EXPECT_FALSE(pass({Key::Return}).toggleFullscreen);  // Return alone leaves the screen instead
    EXPECT_EQ(w.state, GameState::Title);
}

// Alt+Return never also starts a game: Return stays out of the rules' sight until
// it is let go, even when Alt goes up first.
TEST_F(LoopFixture, AltReturnDoesNotReachTheRules) {
    w.state = GameState::Title;
    pass({Key::LeftAlt});
    pass({Key::LeftAlt, Key::Return});
    EXPECT_FALSE(in.held(Key::Return));
    pass({Key::Return});
    pass({Key::Return});
    EXPECT_EQ(w.state, GameState::Title);
    pass({});
    pass({Key::Return});
    pass({});
    EXPECT_EQ(w.state, GameState::Playing);
}

}  // namespace
