// The smart bomb: one per press, the hostile fire cleared, the formation wiped or the boss hurt.
#include "sim/bomb.h"

#include <gtest/gtest.h>

#include "app/states.h"
#include "play_builders.h"
#include "sim/boss.h"

namespace {

// B goes down on an Input that has not been advanced, so it reads as a fresh press.
Input pressB() {
    Input in;
    in.set(Key::B, true);
    return in;
}

// The dead enemy goes first in the list and each living one gets its own x and y, so a wipe that
// counted the dead one would give an eleventh text and shift every position checked below.
TEST(Bomb, WipesEveryLivingEnemyAtTheComboOfTheMoment) {
    World w = playWorld();
    w.combo = 3;
    w.comboTimer = 1.25f;
    Enemy dead = enemyAt(600, 300);
    dead.alive = false;
    w.enemies.push_back(dead);
    for (int i = 0; i < 10; ++i) w.enemies.push_back(enemyAt(20 + 60.0f * i, 50 + 5.0f * i));
    w.bullets = {enemyShotAt(100, 500), shotAt(200, 500)};
    w.bullets[0].active = false;  // already spent: still ends inactive
    w.bullets.push_back(enemyShotAt(300, 600));
    w.bosses.push_back(bossWith(1800));  // left frozen by a continue: not the bomb's target here

    detonateBomb(w, pressB());
    // Ten wipes at 900 points and 60 credits each. The combo still reads 3 and its timer 1.25
    // afterwards, so the wipes neither raise the multiplier for one another nor renew it.
    EXPECT_EQ(w.score, 9000);
    EXPECT_EQ(w.player.credits, 600);
    EXPECT_EQ(w.combo, 3);
    EXPECT_FLOAT_EQ(w.comboTimer, 1.25f);
    EXPECT_EQ(w.player.bombs, 1);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.9f);
    EXPECT_FLOAT_EQ(w.hitStopTimer, 0.25f);
    for (const Enemy& e : w.enemies) EXPECT_FALSE(e.alive);
    EXPECT_FALSE(w.bullets[0].active);
    EXPECT_TRUE(w.bullets[1].active);  // the player's own shot flies on
    EXPECT_FALSE(w.bullets[2].active);
    EXPECT_TRUE(w.particles.empty());
    EXPECT_TRUE(w.powerUps.empty());
    EXPECT_FLOAT_EQ(w.bosses[0].hp, 1800);

    ASSERT_EQ(w.texts.size(), 10u);  // none for the enemy that was already dead
    for (int i = 0; i < 10; ++i) {
        const FloatingText& t = w.texts[i];
        EXPECT_EQ(t.text, "BOMB WIPED!");
        EXPECT_FLOAT_EQ(t.x, 20 + 60.0f * i);
        EXPECT_FLOAT_EQ(t.y, 50 + 5.0f * i);
        EXPECT_TRUE(t.vy == -30 && t.life == 0.8f && t.colour.r == 255 && t.colour.g == 255 && t.colour.b == 0);
    }
}

TEST(Bomb, WithoutBombsNothingHappens) {
    World w = playWorld();
    w.player.bombs = 0;
    // A shake already running must be neither lengthened nor cleared by a press without stock.
    w.shakeTimer = 0.05f;
    w.enemies.push_back(enemyAt(100, 100));
    w.bullets.push_back(enemyShotAt(100, 500));
    detonateBomb(w, pressB());
    EXPECT_EQ(w.player.bombs, 0);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.05f);
    EXPECT_EQ(w.hitStopTimer, 0);
    EXPECT_TRUE(w.bullets[0].active);
    EXPECT_TRUE(w.enemies[0].alive);
    EXPECT_EQ(w.score, 0);
    EXPECT_TRUE(w.texts.empty());
}

TEST(Bomb, HoldingBSpendsOneBombAndEachPressAnother) {
    World w = playWorld();
    w.player.bombs = 3;
    Input in;
    const bool heldPerFrame[] = {true, true, true, false, true, true};
    const int bombsAfter[] = {2, 2, 2, 2, 1, 1};
    for (int frame = 0; frame < 6; ++frame) {
        in.set(Key::B, heldPerFrame[frame]);
        // Cleared before each call, so a positive timer afterwards can only come from a bomb set
        // off in this very frame: 0 and 4, the two fresh presses.
        w.hitStopTimer = 0;
        detonateBomb(w, in);
        EXPECT_EQ(w.player.bombs, bombsAfter[frame]) << "frame " << frame;
        EXPECT_EQ(w.hitStopTimer > 0, frame == 0 || frame == 4) << "frame " << frame;
        // Turns this frame's keys into the previous ones. Without it B would look newly pressed in
        // frames 1 and 2 and spend a bomb in each.
        in.advance();
    }
}

TEST(Bomb, InTheBossFightTakes300OffEveryBossAndNeverKills) {
    World w = playWorld(GameState::BossFight);
    w.bosses = {bossWith(250), bossWith(1800)};
    // Moved off the first boss, so its text can be told apart: half of the 180 px width gives x
    // 490.
    w.bosses[1].x = 400;
    w.enemies.push_back(enemyAt(100, 100));  // the dead wave's list is not the bomb's business here
    detonateBomb(w, pressB());
    EXPECT_FLOAT_EQ(w.bosses[0].hp, -50);
    EXPECT_TRUE(w.bosses[0].alive);
    EXPECT_FLOAT_EQ(w.bosses[1].hp, 1500);
    EXPECT_TRUE(w.enemies[0].alive);
    EXPECT_EQ(w.score, 0);
    ASSERT_EQ(w.texts.size(), 2u);
    const FloatingText& t = w.texts[1];
    EXPECT_EQ(t.text, "ULTIMATE BOMB -300");
    EXPECT_FLOAT_EQ(t.x, 400 + 90);
    EXPECT_FLOAT_EQ(t.y, 80);
    EXPECT_TRUE(t.vy == -40 && t.life == 0.8f && t.colour.r == 255 && t.colour.g == 100 && t.colour.b == 255);

    // Below 0 it still stands; the next shot that hits it, however weak, ends it.
    w.bullets.push_back(shotAt(330, 120, WeaponClass::Spread, 0.01f));
    // The shot at x 330 touches only the first boss (260 to 440), yet its end empties the whole
    // list, the second boss with 1500 left included.
    resolveBossHits(w);
    EXPECT_TRUE(w.outcome.bossDestroyed);
    EXPECT_TRUE(w.bosses.empty());
}

TEST(Bomb, InTheBossFightABossInStageOneFallsToStageThreeTheSameFrame) {
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(800));  // 44% of 1800: stage 1 until now
    updateBossFight(w, pressB(), 0);
    // 800 - 300 = 500 lies under 540, 30% of 1800. Stage 3 in the same call needs the bomb to act
    // before the stages are worked out, and the stage to jump from 1 without stopping at 2.
    EXPECT_FLOAT_EQ(w.bosses[0].hp, 500);
    EXPECT_EQ(w.bosses[0].stage, 3);
}

}  // namespace
