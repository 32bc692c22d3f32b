// Formations by wave, their motion, the bottom line, enemy fire and the wave advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/states.h"
#include "core/world.h"
#include "flow_test_support.h"
#include "play_builders.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

Enemy enemyAt(float x, float y, float vx = 40, float vy = 20, float phase = 0) {
    return Enemy{x, y, 36, 26, 1, 1, true, 0, vx, vy, phase};
}

// ---- spawnFormation ----

struct WaveCase {
    int wave;
    int rows, columns;
    std::vector<int> types;  // per row, top first
    std::vector<float> hp;   // per row
};

const WaveCase kWaveCases[] = {
    {1, 1, 4, {1}, {1.0f}},
    {2, 2, 5, {1, 2}, {1.25f, 1.5f}},
    {4, 3, 7, {3, 2, 4}, {4.375f, 2.1f, 5.25f}},
    {8, 5, 6, {3, 2, 4, 4, 4}, {6.875f, 3.3f, 8.25f, 8.25f, 8.25f}},
    {11, 5, 4, {3, 2, 4, 4, 4}, {8.75f, 4.2f, 10.5f, 10.5f, 10.5f}},
};

TEST(SpawnFormation, GridTypesAndHitPointsByWave) {
    for (const WaveCase& c : kWaveCases) {
        std::vector<Enemy> enemies(3, enemyAt(0, 0));  // replaced, not appended to
        Rng rng;
        spawnFormation(c.wave, enemies, rng);
        ASSERT_EQ(enemies.size(), static_cast<size_t>(c.rows * c.columns)) << c.wave;
        for (int row = 0; row < c.rows; ++row) {
            for (int col = 0; col < c.columns; ++col) {
                const Enemy& e = enemies[static_cast<size_t>(row * c.columns + col)];
                SCOPED_TRACE(testing::Message() << "wave " << c.wave << " row " << row << " col " << col);
                EXPECT_EQ(e.type, c.types[static_cast<size_t>(row)]);
                EXPECT_FLOAT_EQ(e.hp, c.hp[static_cast<size_t>(row)]);
                EXPECT_EQ(e.x, 80 + 65 * col);
                EXPECT_EQ(e.y, 50 + 50 * row);
                EXPECT_EQ(e.w, 36);
                EXPECT_EQ(e.h, 26);
                EXPECT_EQ(e.vx, col % 2 == 0 ? 40 : -40);
                EXPECT_TRUE(e.alive);
                EXPECT_EQ(e.swayTime, 0);
            }
        }
    }
}

// Two draws per enemy in list order: the sinking speed first, then the sway phase.
TEST(SpawnFormation, TwoDrawsPerEnemyInListOrder) {
    for (unsigned seed : {1u, 2024u}) {
        Rng rng = Rng::seeded(seed);
        Rng hand = rng;
        std::vector<Enemy> enemies;
        spawnFormation(4, enemies, rng);

        for (const Enemy& e : enemies) {
            const int r1 = hand.next();
            const int r2 = hand.next();
            EXPECT_EQ(e.vy, static_cast<float>(15 + r1 % 15));
            EXPECT_EQ(e.swayPhase, static_cast<float>(r2 % 10));
        }
        EXPECT_EQ(rng.next(), hand.next());  // and no further draw
    }
}

// ---- updateFormation ----

TEST(UpdateFormation, SwaysWithTheUpdatedTimeAndSinks) {
    World w;
    w.state = GameState::Playing;
    w.enemies = {enemyAt(100, 50, 40, 20, 3)};
    updateFormation(w, 0.1f);
    const Enemy& e = w.enemies[0];
    EXPECT_FLOAT_EQ(e.swayTime, 0.1f);
    EXPECT_NEAR(e.x, 103.1885f, 1e-3f);  // sin(2.5 x 0.1 + 3), not sin(3)
    EXPECT_FLOAT_EQ(e.y, 52);
    updateFormation(w, 0.1f);
    EXPECT_NEAR(e.x, 104.5577f, 1e-3f);
    EXPECT_FLOAT_EQ(e.y, 54);
    EXPECT_EQ(e.vx, 40);
    EXPECT_EQ(w.state, GameState::Playing);
}

TEST(UpdateFormation, DeadEnemiesStayPutAndCannotLand) {
    World w;
    w.state = GameState::Playing;
    Enemy dead = enemyAt(100, 800);
    dead.alive = false;
    w.enemies = {dead};
    updateFormation(w, 0.1f);
    EXPECT_EQ(w.enemies[0].x, 100);
    EXPECT_EQ(w.enemies[0].y, 800);
    EXPECT_EQ(w.enemies[0].swayTime, 0);
    EXPECT_EQ(w.state, GameState::Playing);
}

struct WallCase {
    const char* name;
    float x, vx, width;
    float expectedX, expectedVx;
};

const WallCase kWallCases[] = {
    {"beyond the left wall", 0, -40, 36, 20, 40},
    {"beyond the right wall", 700, 40, 36, 644, -40},
    {"right limit follows the width", 700, 40, 60, 620, -40},
    {"inside stays", 300, 40, 36, 300.4f, 40},
    // Only a body wider than the gap meets both; the right test sees the left wall's x.
    {"left wall first, then the right", 0, -40, 700, -20, -40},
};

TEST(UpdateFormation, WallsPutEnemiesBackAndReverseTheirDrift) {
    for (const WallCase& c : kWallCases) {
        World w;
        Enemy e = enemyAt(c.x, 100, c.vx, 0, 0);
        e.w = c.width;
        w.enemies = {e};
        updateFormation(w, 0.01f);
        EXPECT_NEAR(w.enemies[0].x, c.expectedX, 0.02f) << c.name;
        EXPECT_EQ(w.enemies[0].vx, c.expectedVx) << c.name;
    }
}

// Sway phase 5 pushes left at about 72 px/s, more than either drift pulls right.
TEST(UpdateFormation, AnEnemyPressedOnAWallFlipsEveryFrame) {
    World w;
    w.enemies = {enemyAt(20, 100, 40, 0, 5)};
    const float expectedVx[] = {-40, 40, -40, 40};
    for (float vx : expectedVx) {
        updateFormation(w, 0.016f);
        EXPECT_EQ(w.enemies[0].x, 20);
        EXPECT_EQ(w.enemies[0].vx, vx);
    }
}

TEST(Landing, BottomLineIsReachedAtExactly750) {
    World w;
    w.state = GameState::Playing;
    w.enemies = {enemyAt(300, 749.9f, 40, 0)};
    updateFormation(w, 0.016f);
    EXPECT_FALSE(w.outcome.formationLanded);

    w.enemies = {enemyAt(300, 750, 40, 0)};
    updateFormation(w, 0.016f);
    EXPECT_TRUE(w.outcome.formationLanded);
    EXPECT_EQ(w.state, GameState::Playing);  // the frame's end ends the game
}

TEST(Landing, SinkingOntoTheLineInThisFrameLosesTheGame) {
    World w;
    w.state = GameState::Playing;
    w.enemies = {enemyAt(300, 748, 40, 20)};
    updateFormation(w, 0.1f);  // 748 + 2
    EXPECT_TRUE(w.outcome.formationLanded);
}

// The first landing ends the pass: enemies before it moved, those after it did not.
TEST(Landing, TheFirstLandingStopsThePass) {
    World w;
    w.state = GameState::Playing;
    w.enemies = {enemyAt(100, 100), enemyAt(200, 760), enemyAt(300, 770), enemyAt(400, 100)};
    updateFormation(w, 0.1f);
    EXPECT_TRUE(w.outcome.formationLanded);
    EXPECT_FLOAT_EQ(w.enemies[0].swayTime, 0.1f);
    EXPECT_FLOAT_EQ(w.enemies[1].swayTime, 0.1f);
    EXPECT_EQ(w.enemies[2].swayTime, 0);
    EXPECT_EQ(w.enemies[2].y, 770);
    EXPECT_EQ(w.enemies[3].swayTime, 0);
}

// The frame ends the game with the score it showed as its finished score, for the
// program to hand to the store; the rules themselves write nothing.
struct LandingFrame : InTempDir {};

TEST_F(LandingFrame, EndsTheGameWithItsScoreAndWritesNothing) {
    World w;
    w.state = GameState::Playing;
    w.score = 4321;
    w.enemies = {enemyAt(200, 760), enemyAt(300, 770)};
    FrameDriver play(w);
    play.frame({});
    EXPECT_EQ(w.state, GameState::GameOver);
    EXPECT_EQ(w.outcome.finishedScore, 4321);
    EXPECT_TRUE(dirIsEmpty());
    play.frame({});
    EXPECT_EQ(w.outcome.finishedScore, std::nullopt) << "one finished score a game";
}

// ---- enemyFire ----

// A generator whose next draw leaves a remainder by 750000 in [lo, hi).
Rng nextRemainderIn(int lo, int hi) {
    Rng rng = Rng::seeded(1);
    while (true) {
        Rng probe = rng;
        const int rem = probe.next() % 750000;
        if (rem >= lo && rem < hi) return rng;
        rng.next();
    }
}

TEST(EnemyFire, OneDrawPerLivingEnemyNoneForTheDead) {
    World w;
    for (int i = 0; i < 8; ++i) {
        w.enemies.push_back(enemyAt(80 + 65.0f * static_cast<float>(i), 50));
        w.enemies.back().alive = i % 3 != 0;  // 5 alive
    }
    for (float dt : {1.0f / 60, 0.0f, 0.1f}) {
        w.rng = Rng::seeded(77);
        Rng hand = w.rng;
        enemyFire(w, dt);
        for (int i = 0; i < 5; ++i) hand.next();
        EXPECT_EQ(w.rng.next(), hand.next()) << dt;
    }
}

TEST(EnemyFire, TheShotIsCentredUnderTheEnemyAndFallsAt400) {
    World w;
    w.enemies = {enemyAt(100, 200)};
    w.rng = nextRemainderIn(0, 1000);
    enemyFire(w, 1.0f / 60);
    ASSERT_EQ(w.bullets.size(), 1u);
    const Bullet& b = w.bullets[0];
    EXPECT_EQ(b.x, 115);
    EXPECT_EQ(b.y, 226);
    EXPECT_EQ(b.w, 6);
    EXPECT_EQ(b.h, 14);
    EXPECT_EQ(b.vx, 0);
    EXPECT_EQ(b.vy, 400);
    EXPECT_FLOAT_EQ(b.damage, 1.2f);
    EXPECT_TRUE(b.active);
    EXPECT_TRUE(b.hostile);
    EXPECT_EQ(b.kind, 0);
}

// The chance scales with dt: 1000 of the 750000 remainders fire at 60 fps, 120 at
// 500 fps, 6000 at the 0.1 s cap and none in a hit-stop frame.
TEST(EnemyFire, TheShareOfRemaindersThatFireScalesWithDt) {
    const struct {
        int lo, hi;
        float dt;
        bool fires;
    } cases[] = {
        {0, 1, 0.0f, false},          {0, 120, 0.002f, true},         {120, 1000, 0.002f, false},
        {120, 1000, 1.0f / 60, true}, {1000, 1020, 1.0f / 60, false}, {1000, 1020, 0.017f, true},
        {5900, 6000, 0.1f, true},     {6000, 6100, 0.1f, false},
    };
    for (const auto& c : cases) {
        World w;
        w.enemies = {enemyAt(100, 100)};
        w.rng = nextRemainderIn(c.lo, c.hi);
        enemyFire(w, c.dt);
        EXPECT_EQ(w.bullets.size(), c.fires ? 1u : 0u) << c.lo << ".." << c.hi << " at dt " << c.dt;
    }
}

// Shots per enemy per second over 1000 simulated seconds with 30 enemies: about 2400
// shots, so one standard deviation is about 2 %. The tolerance is a wide 10 %
// around the intended 0.08 per second, at 60 and at 500 frames per second alike.
TEST(EnemyFire, ShotsPerSecondDoNotDependOnTheFrameRate) {
    const double seconds = 1000;
    const int enemies = 30;
    double rate[2];
    const int fps[2] = {60, 500};
    Rng rng = Rng::seeded(12345);
    for (int k = 0; k < 2; ++k) {
        World w;
        w.rng = rng;
        for (int i = 0; i < enemies; ++i) w.enemies.push_back(enemyAt(100, 100));
        long shots = 0;
        const float dt = 1.0f / static_cast<float>(fps[k]);
        for (long frame = 0; frame < static_cast<long>(seconds) * fps[k]; ++frame) {
            enemyFire(w, dt);
            shots += static_cast<long>(w.bullets.size());
            w.bullets.clear();
        }
        rate[k] = static_cast<double>(shots) / seconds / enemies;
        rng = w.rng;
        EXPECT_NEAR(rate[k], 0.08, 0.008) << fps[k] << " fps";
    }
    EXPECT_NEAR(rate[0] / rate[1], 1.0, 0.1);
}

// ---- checkWaveClear ----

std::vector<Enemy> deadFormation(int wave) {
    std::vector<Enemy> enemies;
    Rng rng;
    spawnFormation(wave, enemies, rng);
    for (Enemy& e : enemies) e.alive = false;
    return enemies;
}

// The wave check and the frame's end that applies what it found.
void checkAndApply(World& w) {
    checkWaveClear(w);
    applyOutcome(w);
}

// What the wave check finds and what the frame's end makes of it. Wave 4 cleared
// brings the boss of wave 5, fought over the dead formation, which stays.
TEST(CheckWaveClear, HoldsAdvancesOrBringsTheBoss) {
    const struct {
        const char* name;
        int wave;
        bool formation;  // the wave's formation, all dead, or an empty list
        int living;      // the one enemy left alive, or -1
        int nextWave;
        GameState state;
        std::size_t enemies;
        long alive;
        float bossMaxHp;  // 0: no boss
    } cases[] = {
        {"a living enemy holds the wave", 4, true, 20, 4, GameState::Playing, 21, 1, 0},
        {"a cleared wave brings the next formation", 1, true, -1, 2, GameState::Playing, 10, 10, 0},
        {"every fifth wave is the boss", 4, true, -1, 5, GameState::BossFight, 21, 0, 1800},
        {"an empty list counts as cleared", 9, false, -1, 10, GameState::BossFight, 0, 0, 2800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.state = GameState::Playing;
        w.wave = c.wave;
        if (c.formation) w.enemies = deadFormation(c.wave);
        if (c.living >= 0) w.enemies[static_cast<std::size_t>(c.living)].alive = true;
        const Rng before = w.rng;
        checkAndApply(w);
        EXPECT_EQ(w.wave, c.nextWave);
        EXPECT_EQ(w.state, c.state);
        EXPECT_EQ(w.enemies.size(), c.enemies);
        EXPECT_EQ(std::count_if(w.enemies.begin(), w.enemies.end(), [](const Enemy& e) { return e.alive; }), c.alive);
        if (c.bossMaxHp == 0) {
            EXPECT_TRUE(w.bosses.empty());
        } else {
            ASSERT_EQ(w.bosses.size(), 1u);
            EXPECT_EQ(w.bosses[0].hp, c.bossMaxHp);
            EXPECT_EQ(w.bosses[0].maxHp, c.bossMaxHp);
        }
        if (c.nextWave == c.wave) {
            EXPECT_EQ(w.rng.words, before.words) << "nothing drawn";
        }
    }
}

// A play frame that finds the formation wiped builds the next one, unmoved till next frame.
TEST(CheckWaveClear, ThePlayFrameAdvancesTheWaveAndTheNewFormationWaits) {
    World w;
    w.state = GameState::Playing;
    w.wave = 2;
    w.enemies = deadFormation(2);
    updatePlaying(w, Input{}, 0.016f);
    applyOutcome(w);
    EXPECT_EQ(w.wave, 3);
    ASSERT_EQ(w.enemies.size(), 12u);
    EXPECT_EQ(w.enemies[0].x, 80);
    EXPECT_EQ(w.enemies[0].y, 50);
    EXPECT_EQ(w.enemies[0].swayTime, 0);
}

}  // namespace
