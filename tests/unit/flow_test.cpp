// The World as the program starts it, and what a new game resets and keeps.
#include <gtest/gtest.h>

#include <vector>

#include "core/world.h"
#include "play_builders.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

// Checks the World that makeWorld builds and what startNewGame does to a game already under way.
// Both paths must end with the same player, so they share this one list of expected values. The
// new-game tests start from deepIntoAGame, so a field that is reset and one that is kept can be
// told apart. The generator and the stars are copied before the call, because startNewGame changes
// the World in place.
void expectDefaultPlayer(const Player& p) {
    EXPECT_EQ(p.x, 326);
    EXPECT_EQ(p.y, 780);
    EXPECT_EQ(p.w, 48);
    EXPECT_EQ(p.h, 36);
    EXPECT_EQ(p.speed, 540);
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.bombs, 2);
    EXPECT_FALSE(p.hasShield);
    EXPECT_EQ(p.invulnTimer, 0);
    EXPECT_EQ(p.weaponClass, WeaponClass::Spread);
    EXPECT_EQ(p.powerLevel, 1);
    EXPECT_EQ(p.thrusterLevel, 1);
    EXPECT_EQ(p.capacitorLevel, 1);
    // Guards the indexing below. A failed ASSERT returns from this helper only, so the drone and
    // credits checks are skipped while the calling test runs on.
    ASSERT_EQ(p.drones.size(), 2u);
    EXPECT_EQ(p.drones[0].offsetX, -32);
    EXPECT_EQ(p.drones[0].offsetY, 12);
    EXPECT_EQ(p.drones[0].angle, 0);
    EXPECT_EQ(p.drones[1].offsetX, 32);
    EXPECT_EQ(p.drones[1].offsetY, 12);
    EXPECT_EQ(p.drones[1].angle, 0);
    EXPECT_EQ(p.credits, 0);
}

TEST(MakeWorld, StartUpValues) {
    const World w = makeWorld();
    EXPECT_EQ(w.state, GameState::Title);
    EXPECT_EQ(w.score, 0);
    EXPECT_EQ(w.combo, 1);
    EXPECT_EQ(w.comboTimer, 0);
    EXPECT_EQ(w.wave, 1);
    EXPECT_EQ(w.fireCooldown, 0);
    EXPECT_EQ(w.shakeTimer, 0);
    EXPECT_EQ(w.hitStopTimer, 0);
    EXPECT_EQ(w.flamePhase, 0);
    expectDefaultPlayer(w.player);
    EXPECT_EQ(w.stars.size(), 180u);
    EXPECT_TRUE(w.bullets.empty());
    EXPECT_TRUE(w.enemies.empty());
    EXPECT_TRUE(w.bosses.empty());
    EXPECT_TRUE(w.powerUps.empty());
    EXPECT_TRUE(w.particles.empty());
    EXPECT_TRUE(w.texts.empty());
}

TEST(StartNewGame, ResetsThePlayerScoreWaveAndLists) {
    World w = deepIntoAGame(GameState::GameOver);
    w.rng = Rng::seeded(31);
    // Copied before the call, so both generators stand at the same draw.
    Rng hand = w.rng;
    startNewGame(w);
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.score, 0);
    EXPECT_EQ(w.wave, 1);
    expectDefaultPlayer(w.player);
    EXPECT_TRUE(w.bullets.empty());
    EXPECT_TRUE(w.bosses.empty());
    EXPECT_TRUE(w.powerUps.empty());
    EXPECT_TRUE(w.particles.empty());
    EXPECT_TRUE(w.texts.empty());

    // The enemies are exactly wave 1's formation, built from the same draws.
    std::vector<Enemy> wave1;
    spawnFormation(1, wave1, hand);
    ASSERT_EQ(w.enemies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.enemies[i].x, wave1[i].x);
        // Sinking speed and sway phase come from the generator, so they match only if startNewGame
        // draws nothing before it builds the formation. For example, a first draw leaving
        // remainder 4 by 15 gives enemy 0 a vy of 19.
        EXPECT_EQ(w.enemies[i].vy, wave1[i].vy);
        EXPECT_EQ(w.enemies[i].swayPhase, wave1[i].swayPhase);
        EXPECT_TRUE(w.enemies[i].alive);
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
