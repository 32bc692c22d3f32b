// The state machine as a player meets it: which screen follows which keys, how a
// tap acts once, the continue resuming play, and quitting from anywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/states.h"
#include "core/world.h"
#include "flow_test_support.h"
#include "play_builders.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

// A game in progress, or just lost, in the given state: nothing in it is what a new game sets.
World gameUnderway(GameState state, int credits) {
    World w = deepIntoAGame(state);
    w.player.credits = credits;
    return w;
}

Boss livingBoss() {
    Boss b = bossWith(1200);
    b.stage = 2;
    b.fireTimer = 0.4f;
    b.age = 9.0f;
    return b;
}

enum class After {
    Nothing,   // the game underway is left as it was
    NewGame,   // a fresh game of wave 1 was set up
    Continue,  // 500 credits paid for two lives, the rest as it was
};

struct Transition {
    const char* name;
    GameState from;
    std::vector<Key> down;       // went down this frame
    std::vector<Key> stillHeld;  // down the frame before as well
    int credits;
    bool bossListed;  // a living boss is in the list, as when the ship was lost in a boss fight
    GameState to;
    After after;
};

using GS = GameState;
using K = Key;

const Transition kTransitions[] = {
    {"TitleReturnStarts", GS::Title, {K::Return}, {}, 0, false, GS::Playing, After::NewGame},
    {"TitleSpaceStarts", GS::Title, {K::Space}, {}, 0, false, GS::Playing, After::NewGame},
    {"TitleHeldReturnDoesNotStart", GS::Title, {}, {K::Return}, 0, false, GS::Title, After::Nothing},
    {"TitleHeldSpaceDoesNotStart", GS::Title, {}, {K::Space}, 0, false, GS::Title, After::Nothing},
    {"TitleHOpensHighScores", GS::Title, {K::H}, {}, 0, false, GS::HighScores, After::Nothing},
    {"TitleHeldHDoesNotBounceBack", GS::Title, {}, {K::H}, 0, false, GS::Title, After::Nothing},
    // The game is set up, then the list is shown over it.
    {"TitleReturnWithH", GS::Title, {K::Return, K::H}, {}, 0, false, GS::HighScores, After::NewGame},
    {"TitleReturnWithHeldH", GS::Title, {K::Return}, {K::H}, 0, false, GS::Playing, After::NewGame},
    {"TitleIgnoresOtherKeys", GS::Title, {K::C, K::R, K::B, K::Num1}, {}, 900, false, GS::Title, After::Nothing},
    {"HighScoresR", GS::HighScores, {K::R}, {}, 0, false, GS::Title, After::Nothing},
    {"HighScoresReturn", GS::HighScores, {K::Return}, {}, 0, false, GS::Title, After::Nothing},
    {"HighScoresHeldR", GS::HighScores, {}, {K::R, K::Return}, 0, false, GS::HighScores, After::Nothing},
    {"HighScoresIgnoresStartKeys", GS::HighScores, {K::Space, K::H}, {}, 0, false, GS::HighScores, After::Nothing},
    {"GameOverR", GS::GameOver, {K::R}, {}, 900, false, GS::Title, After::Nothing},
    {"GameOverReturn", GS::GameOver, {K::Return}, {}, 900, false, GS::Title, After::Nothing},
    {"GameOverHeldReturn", GS::GameOver, {}, {K::Return, K::R}, 900, false, GS::GameOver, After::Nothing},
    {"ContinueAt500", GS::GameOver, {K::C}, {}, 500, false, GS::Playing, After::Continue},
    {"ContinueBelow500", GS::GameOver, {K::C}, {}, 499, false, GS::GameOver, After::Nothing},
    {"ContinueBelow500ThenR", GS::GameOver, {K::C, K::R}, {}, 499, false, GS::Title, After::Nothing},
    {"HeldCDoesNotContinue", GS::GameOver, {}, {K::C}, 900, false, GS::GameOver, After::Nothing},
    // A continue just paid for is not thrown away by R or Return in the same frame.
    {"ContinueWithR", GS::GameOver, {K::C, K::R}, {}, 900, false, GS::Playing, After::Continue},
    {"ContinueWithReturn", GS::GameOver, {K::C, K::Return}, {}, 900, false, GS::Playing, After::Continue},
    {"ContinueIntoBossFight", GS::GameOver, {K::C}, {}, 900, true, GS::BossFight, After::Continue},
    {"ArmorySpaceLeaves", GS::Armory, {K::Space}, {}, 0, false, GS::Playing, After::Nothing},
    {"ArmoryHeldSpaceStays", GS::Armory, {}, {K::Space}, 0, false, GS::Armory, After::Nothing},
    {"ArmoryIgnoresMenuKeys", GS::Armory, {K::Return, K::R, K::C, K::H}, {}, 900, false, GS::Armory, After::Nothing},
    {"PlayIgnoresMenuKeys",
     GS::Playing,
     {K::Return, K::R, K::C, K::H, K::Num1},
     {},
     900,
     false,
     GS::Playing,
     After::Nothing},
    {"BossFightIgnoresMenuKeys",
     GS::BossFight,
     {K::Return, K::R, K::C, K::H, K::Num1},
     {},
     900,
     true,
     GS::BossFight,
     After::Nothing},
};

void PrintTo(const Transition& c, std::ostream* os) { *os << c.name; }

class Transitions : public ::testing::TestWithParam<Transition> {};

// One frame with time standing still, so only the keys can move anything.
TEST_P(Transitions, StateAfterOneFrame) {
    const Transition& c = GetParam();
    World w = gameUnderway(c.from, c.credits);
    if (c.bossListed) {
        for (Enemy& e : w.enemies) e.alive = false;
        w.bosses = {livingBoss()};
        w.lostIn = GameState::BossFight;  // where a game over with a living boss was lost
    }
    const Input in = keys(c.down, c.stillHeld);
    FrameClock clock{1000};
    Shake shake;
    EXPECT_TRUE(runFrame(w, clock, 1000, in, shake));

    EXPECT_EQ(w.state, c.to);
    switch (c.after) {
        case After::Nothing:
            EXPECT_EQ(w.score, 1234);
            EXPECT_EQ(w.wave, 3);
            EXPECT_EQ(w.player.credits, c.credits);
            EXPECT_EQ(w.player.lives, 1);
            break;
        case After::NewGame:
            EXPECT_EQ(w.score, 0);
            EXPECT_EQ(w.wave, 1);
            EXPECT_EQ(w.player.credits, 0);
            EXPECT_EQ(w.player.lives, 3);
            EXPECT_EQ(w.player.powerLevel, 1);
            EXPECT_EQ(w.enemies.size(), 4u);  // the formation of wave 1
            break;
        case After::Continue:
            EXPECT_EQ(w.score, 1234);
            EXPECT_EQ(w.wave, 3);
            EXPECT_EQ(w.player.credits, c.credits - 500);
            EXPECT_EQ(w.player.lives, 2);
            EXPECT_EQ(w.player.powerLevel, 2);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(GameFlow, Transitions, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One tap, one action: keys held over several frames, as a real tap is.

TEST(OneTap, ReturnLeavingGameOverDoesNotStartAGameOnTheTitle) {
    World w = gameUnderway(GameState::GameOver, 0);
    FrameDriver play(w);
    play.frame({Key::Return});
    EXPECT_EQ(w.state, GameState::Title);
    for (int i = 0; i < 5; ++i) play.frame({Key::Return});
    EXPECT_EQ(w.state, GameState::Title);
    EXPECT_EQ(w.score, 1234);  // no game was set up

    play.frame({});
    play.frame({Key::Return});  // pressed again: now it starts
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.score, 0);
}

TEST(OneTap, ReturnOnTheTitleSetsUpOneGame) {
    World w = makeWorld();
    FrameDriver play(w);
    play.frame({Key::Return});
    ASSERT_EQ(w.state, GameState::Playing);
    w.score = 500;  // as if the first frames of play had scored
    w.player.credits = 40;
    for (int i = 0; i < 5; ++i) play.frame({Key::Return});
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.score, 500);
    EXPECT_EQ(w.player.credits, 40);
}

TEST(OneTap, HHeldBackFromTheHighScoresDoesNotReturnThere) {
    World w = makeWorld();
    FrameDriver play(w);
    play.frame({Key::H});
    ASSERT_EQ(w.state, GameState::HighScores);
    play.frame({Key::H});
    play.frame({Key::H, Key::R});
    ASSERT_EQ(w.state, GameState::Title);
    for (int i = 0; i < 5; ++i) play.frame({Key::H, Key::R});
    EXPECT_EQ(w.state, GameState::Title);

    play.frame({});
    play.frame({Key::H});
    EXPECT_EQ(w.state, GameState::HighScores);
}

// Return and H together set a game up behind the list; it does not run until the
// title is left again, which sets it up afresh.
TEST(OneTap, ReturnWithHShowsTheListThenTheTitleStartsAnew) {
    World w = makeWorld();
    FrameDriver play(w);
    play.frame({Key::Return, Key::H});
    EXPECT_EQ(w.state, GameState::HighScores);
    EXPECT_EQ(w.enemies.size(), 4u);
    play.frame({Key::Return, Key::H});
    EXPECT_EQ(w.state, GameState::HighScores);

    play.frame({});
    play.frame({Key::R});
    ASSERT_EQ(w.state, GameState::Title);
    w.score = 77;  // marks the game set up behind the list
    play.frame({Key::R});
    play.frame({Key::Space});
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.score, 0);
}

// A key that goes down in the frame a game is lost reaches the game-over screen
// already held, so keys mashed at the moment of death do not skip the screen.
TEST(OneTap, KeysDownAsTheGameEndsDoNotActOnTheGameOverScreen) {
    World w = gameUnderway(GameState::Playing, 900);
    FrameDriver play(w);
    play.frame({Key::Return, Key::C, Key::R});
    w.state = GameState::GameOver;  // as the frame that lost the game leaves it
    for (int i = 0; i < 3; ++i) play.frame({Key::Return, Key::C, Key::R});
    EXPECT_EQ(w.state, GameState::GameOver);
    EXPECT_EQ(w.player.credits, 900);

    play.frame({Key::Return, Key::R});
    play.frame({Key::Return, Key::R, Key::C});  // C pressed again: the continue is bought
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.player.credits, 400);
}

// ---- The continue, then play: frames through the whole loop.

// After a landing, the paid continue must not lose the game again at once.
TEST(ContinueThenPlay, AfterALandingPlayGoesOn) {
    World w = gameUnderway(GameState::GameOver, 600);
    w.enemies[2].y = 752;
    FrameDriver play(w);
    play.frame({Key::C});
    ASSERT_EQ(w.state, GameState::Playing);
    for (int i = 0; i < 30; ++i) {
        play.frame({});
        ASSERT_EQ(w.outcome.finishedScore, std::nullopt) << "the continued game was lost again, frame " << i;
    }
    EXPECT_EQ(w.state, GameState::Playing);
}

// ---- What each state plays

// The music a player hears over one whole game, frame by frame: the title's tune on
// both menus, the play tune unbroken from the first wave through the boss and the
// shop, silence over the lost game, and the title's tune again.
TEST(StateTunes, OneGameFromTheTitleBackToIt) {
    World w = makeWorld();
    FrameDriver play(w);
    std::vector<Tune> heard;
    std::vector<GameState> seen;
    // A key tapped for one frame, let go the next; each change of screen and of
    // tune is noted once.
    const auto frame = [&](std::initializer_list<Key> down) {
        play.frame(down);
        play.frame({});
        if (seen.empty() || seen.back() != w.state) seen.push_back(w.state);
        const Tune tune = stateRow(w.state).tune;
        if (heard.empty() || heard.back() != tune) heard.push_back(tune);
    };
    frame({});
    frame({Key::H});
    frame({Key::R});
    frame({Key::Return});
    ASSERT_EQ(w.state, GameState::Playing);
    // Wave 4 cleared: the boss.
    w.wave = 4;
    for (Enemy& e : w.enemies) e.alive = false;
    frame({});
    ASSERT_EQ(w.state, GameState::BossFight);
    // A shot on the boss's last hit point: the shop.
    w.bosses[0].hp = 0.5f;
    w.bullets.push_back(shotAt(w.bosses[0].x + 40, w.bosses[0].y + 40));
    frame({});
    ASSERT_EQ(w.state, GameState::Armory);
    frame({Key::Space});
    ASSERT_EQ(w.state, GameState::Playing);
    // The formation lands: the game is lost.
    w.enemies[0].y = 760;
    frame({});
    ASSERT_EQ(w.state, GameState::GameOver);
    frame({Key::R});

    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Title, GameState::HighScores, GameState::Title,
                                            GameState::Playing, GameState::BossFight, GameState::Armory,
                                            GameState::Playing, GameState::GameOver, GameState::Title}));
    EXPECT_EQ(heard, (std::vector<Tune>{Tune::Title, Tune::Play, Tune::None, Tune::Title}));
}

// ---- Quitting: Escape or the window's close request, from every state.

struct Quitting : ::testing::TestWithParam<GameState> {};

// Each state as the player would be in it, with nothing about to end a game.
World worldIn(GameState state) {
    World w = makeWorld();
    if (state == GameState::Playing || state == GameState::BossFight) startNewGame(w);
    if (state == GameState::BossFight) {
        for (Enemy& e : w.enemies) e.alive = false;
        w.bosses = {livingBoss()};
    }
    if (state == GameState::GameOver) w.player.lives = 0;
    w.score = 4321;
    w.state = state;
    return w;
}

TEST_P(Quitting, EndsTheProgramAndFinishesNoGame) {
    for (bool byEscape : {true, false}) {
        World w = worldIn(GetParam());
        FrameDriver play(w);
        EXPECT_TRUE(play.frame({}));
        if (byEscape) {
            EXPECT_FALSE(play.frame({Key::Escape}));
            EXPECT_EQ(w.outcome.finishedScore, std::nullopt);
            EXPECT_FALSE(play.frame({Key::Escape}));  // held on: still quitting
        } else {
            EXPECT_FALSE(play.frame({}, true));
        }
        EXPECT_EQ(w.outcome.finishedScore, std::nullopt) << "no score for the table";
        EXPECT_EQ(w.state, GetParam()) << "quitting goes back to no earlier screen";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, Quitting,
                         ::testing::Values(GameState::Title, GameState::HighScores, GameState::Playing,
                                           GameState::BossFight, GameState::Armory, GameState::GameOver));

}  // namespace
