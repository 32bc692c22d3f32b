// The World as the program starts it, and what a new game resets and keeps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/world.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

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

// A world deep into a lost game: upgraded player, counters, timers and full lists.
World worldAfterAGame() {
    World w = makeWorld();
    w.state = GameState::GameOver;
    w.score = 48200;
    w.wave = 7;
    w.combo = 5;
    w.comboTimer = 2.25f;
    w.fireCooldown = 0.07f;
    w.shakeTimer = 0.3f;
    w.hitStopTimer = 0.05f;
    w.flamePhase = 91.5f;
    w.stars[0].y = 444;
    Player& p = w.player;
    p.x = 20;
    p.speed = 660;
    p.lives = 0;
    p.bombs = 0;
    p.hasShield = true;
    p.invulnTimer = 1.2f;
    p.weaponClass = WeaponClass::Homing;
    p.powerLevel = 3;
    p.thrusterLevel = 3;
    p.capacitorLevel = 4;
    p.drones.push_back({5, 5, 2});
    p.credits = 730;
    w.bullets.push_back(Bullet{1, 2, 3, 4, 0, 400, 1.2f, true, true, 0});
    w.enemies.push_back(Enemy{80, 750, 36, 26, 3, 4, true, 9, 40, 20, 1});
    w.bosses.push_back(Boss{260, 80, 180, 110, 0, 1800, 3, false, 0, 30});
    w.powerUps.push_back(PowerUp{1, 2, 20, 20, 100, PowerUpKind::ExtraDrone, true});
    w.particles.push_back(Particle{1, 2, 3, 4, 0.2f, 0.5f, 2.5f, 1, 2, 3});
    w.texts.push_back(FloatingText{"+1000", 1, 2, -40, 0.3f, 1, 2, 3});
    return w;
}

TEST(StartNewGame, ResetsThePlayerScoreWaveAndLists) {
    World w = worldAfterAGame();
    std::srand(31);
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
    std::srand(31);
    spawnFormation(1, wave1);
    ASSERT_EQ(w.enemies.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.enemies[i].x, wave1[i].x);
        EXPECT_EQ(w.enemies[i].vy, wave1[i].vy);
        EXPECT_EQ(w.enemies[i].swayPhase, wave1[i].swayPhase);
        EXPECT_TRUE(w.enemies[i].alive);
    }
}

// The combo, the frame timers, the cooldown and the sky carry over into the new game.
TEST(StartNewGame, KeepsComboTimersCooldownAndStars) {
    World w = worldAfterAGame();
    const std::vector<Star> stars = w.stars;
    startNewGame(w);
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
