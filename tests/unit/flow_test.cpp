// The World as the program starts it, and what a new game resets and keeps.
#include <gtest/gtest.h>

#include <vector>

#include "core/input.h"
#include "core/world.h"
#include "play_builders.h"
#include "render/screens.h"
#include "render/world_draw.h"
#include "render_test_support.h"
#include "sim/flow.h"
#include "sim/ship.h"

namespace {

// What a player sees of a game: the field, its sparks and the status panel.
std::vector<Cmd> pictureOf(const World& w) {
    DrawList list;
    drawParticles(list, w, 0, 0);
    drawWorld(list, w, 0, 0);
    drawStatusPanel(list, w);
    return commandsOf(list);
}

// The program opens on the title with the sky drawn and nothing in the field.
TEST(MakeWorld, OpensOnTheTitleWithOnlyTheSky) {
    const World w = makeWorld();
    EXPECT_EQ(w.state, GameState::Title);
    EXPECT_FALSE(w.stars.empty());
    EXPECT_TRUE(w.bullets.empty());
    EXPECT_TRUE(w.enemies.empty());
    EXPECT_TRUE(w.bosses.empty());
    EXPECT_TRUE(w.powerUps.empty());
    EXPECT_TRUE(w.particles.empty());
    EXPECT_TRUE(w.texts.empty());
}

// A new game after a long, lost one looks and steers exactly as the program's first
// game does: a fresh ship in the same place with its shield, blink, drones and
// modules gone, the panel back at the start, wave 1's formation from the same draws.
TEST(StartNewGame, ANewGameAfterALostOneIsTheFirstGameAgain) {
    World first = makeWorld();
    World again = deepIntoAGame(GameState::GameOver);
    first.rng = again.rng = Rng::seeded(31);
    // What a new game keeps (the next test) is made the same on both.
    first.combo = again.combo;
    first.flamePhase = again.flamePhase;
    startNewGame(first);
    startNewGame(again);

    EXPECT_EQ(again.state, GameState::Playing);
    EXPECT_TRUE(again.bosses.empty()) << "a boss of the last game, even a dead one, is gone";
    ASSERT_EQ(again.enemies.size(), 4u);
    EXPECT_EQ(pictureOf(again), pictureOf(first));

    // Held right for a second, both ships cross the field at the same speed.
    Input right;
    right.set(Key::D, true);
    for (int i = 0; i < 60; ++i) {
        moveShip(first, right, 1.0f / 60);
        moveShip(again, right, 1.0f / 60);
        ASSERT_EQ(again.player.x, first.player.x) << "frame " << i;
    }
}

// The combo, the frame timers, the cooldown and the sky carry over into the new game.
TEST(StartNewGame, KeepsComboTimersCooldownAndStars) {
    World w = deepIntoAGame(GameState::GameOver);
    const std::vector<Star> stars = w.stars;
    startNewGame(w);
    // Exact comparison suits these floats, since they are carried over and not recalculated.
    EXPECT_EQ(w.combo, 5);
    EXPECT_EQ(w.comboTimer, 2.25f);
    EXPECT_EQ(w.fireCooldown, 0.07f);
    EXPECT_EQ(w.shakeTimer, 0.3f);
    EXPECT_EQ(w.hitStopTimer, 0.05f);
    EXPECT_EQ(w.flamePhase, 91.5f);
    ASSERT_EQ(w.stars.size(), stars.size());
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(w.stars[i].x, stars[i].x);
        EXPECT_EQ(w.stars[i].y, stars[i].y);
    }
}

}  // namespace
