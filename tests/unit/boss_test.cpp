// The boss fight: stages, rings, bullet bounds, hits on both sides and the kill.
#include "sim/boss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frame.h"
#include "app/states.h"
#include "flow_test_support.h"
#include "play_builders.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

// Health depends on the wave: 1800 at 5 and 3800 at 15, which fits 200 more for each wave. maxHp
// has to start equal to hp, because the stages are shares of it.
TEST(SpawnBoss, SpawnValuesAndAppending) {
    World w;
    spawnBoss(w, 5);
    spawnBoss(w, 15);  // appended after the first, which stays
    ASSERT_EQ(w.bosses.size(), 2u);
    const Boss& b = w.bosses[0];
    EXPECT_EQ(b.x, 260);
    EXPECT_EQ(b.y, 80);
    EXPECT_EQ(b.w, 180);
    EXPECT_EQ(b.h, 110);
    EXPECT_EQ(b.hp, 1800);
    EXPECT_EQ(b.maxHp, 1800);
    EXPECT_EQ(b.stage, 1);
    EXPECT_TRUE(b.alive);
    EXPECT_EQ(b.fireTimer, 0);
    EXPECT_EQ(b.age, 0);
    EXPECT_EQ(w.bosses[1].hp, 3800);
    EXPECT_EQ(w.bosses[1].maxHp, 3800);
}

// With 1800 at full health the limits are 1080 and 540, and a boss exactly on a limit keeps its
// stage. One update may skip a stage (539.9 goes from 1 to 3), and health above a limit does not
// bring a stage back: 1800 at stage 2 stays at 2.
TEST(BossStages, ThresholdsAtSixtyAndThirtyPercentOnlyRise) {
    struct Case {
        float hp;
        int stageBefore, stageAfter;
    };
    const Case cases[] = {
        {1081, 1, 1}, {1080, 1, 1},   {1079.9f, 1, 2}, {540, 1, 2},  {539.9f, 1, 3},
        {540, 2, 2},  {539.9f, 2, 3}, {1800, 2, 2},    {1800, 3, 3}, {-50, 3, 3},
    };
    for (const Case& c : cases) {
        World w = playWorld(GameState::BossFight);
        w.bosses.push_back(bossWith(c.hp));
        w.bosses[0].stage = c.stageBefore;
        updateBoss(w, 0);
        EXPECT_EQ(w.bosses[0].stage, c.stageAfter) << "hp " << c.hp << " from stage " << c.stageBefore;
    }
}

// The intervals are 1.1, 0.75 and 0.45 s for rings of 10, 14 and 18 shots, and reaching the
// interval exactly is enough. The third case enters at stage 1 with 1000 hp: the stage rises
// first, so its timer of 0.8 is already past 0.75 and the 14-shot ring comes in that same update.
TEST(BossRings, ComeOnceTheStageIntervalIsReached) {
    struct Case {
        const char* what;
        float hp;
        int stage;
        float fireTimer, dt;
        std::size_t shots;
    };
    const Case cases[] = {
        {"stage 1 lands on 1.1", 1800, 1, 1.0f, 0.1f, 10},
        {"stage 1 just short", 1800, 1, 1.0f, 0.09f, 0},
        {"entering stage 2 long after the last ring", 1000, 1, 0.8f, 0, 14},
        {"stage 2 just past 0.75", 1000, 2, 0.7f, 0.06f, 14},
        {"stage 2 just short", 1000, 2, 0.7f, 0.04f, 0},
        {"stage 2 a hair short", 1000, 2, 0.749f, 0, 0},
        {"stage 2 lands on 0.75", 1000, 2, 0.75f, 0, 14},
        {"stage 3 a hair short", 500, 3, 0.449f, 0, 0},
        {"stage 3 lands on 0.45", 500, 3, 0.45f, 0, 18},
        {"stage 3", 500, 3, 0.4f, 0.05f, 18},
        {"stage 3 just short", 500, 3, 0.4f, 0.04f, 0},
    };
    for (const Case& c : cases) {
        World w = playWorld(GameState::BossFight);
        w.bosses.push_back(bossWith(c.hp));
        w.bosses[0].stage = c.stage;
        w.bosses[0].fireTimer = c.fireTimer;
        updateBoss(w, c.dt);
        EXPECT_EQ(w.bullets.size(), c.shots) << c.what;
        // A ring sets the timer to 0 and drops the overshoot: 0.7 + 0.06 = 0.76 leaves 0, not
        // 0.01. Without a ring the time just adds up.
        EXPECT_FLOAT_EQ(w.bosses[0].fireTimer, c.shots ? 0 : c.fireTimer + c.dt) << c.what;
    }
}

TEST(BossRings, FirstRingTurnsWithAgeAndLeavesFromTheCentreBeforeTheSwing) {
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(1800));
    w.bosses[0].fireTimer = 1.0f;
    w.bosses[0].age = 1.0f;
    // The age advances before the angle is taken; with the old age of 1.0 the first shot would
    // head for 1.2 rad instead of 1.32. Ten shots then stand a tenth of a turn apart, 0.628318
    // rad.
    updateBoss(w, 0.1f);  // age 1.1: the first angle is 1.1 x 1.2 rad
    ASSERT_EQ(w.bullets.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const Bullet& b = w.bullets[i];
        const float angle = 1.32f + static_cast<float>(i) * 0.628318f;
        EXPECT_NEAR(b.vx, std::cos(angle) * 350, 1e-3) << i;
        EXPECT_NEAR(b.vy, std::sin(angle) * 350, 1e-3) << i;
        // The shot's x and y are the boss's centre itself, not shifted by half of its own 8 px.
        EXPECT_FLOAT_EQ(b.x, 260 + 90);
        EXPECT_FLOAT_EQ(b.y, 80 + 55);
        EXPECT_TRUE(b.w == 8 && b.h == 8 && b.damage == 1.2f && b.active && b.hostile && b.kind == 0);
    }
    // The swing follows twice the age: sin(2.2) x 190 + 260 is about 413.6. Had the boss moved
    // before firing, the ring would have left from about 503.6 instead of 350.
    EXPECT_FLOAT_EQ(w.bosses[0].x, std::sin(2.2f) * 190 + 350 - 90);
    EXPECT_FLOAT_EQ(w.bosses[0].y, 80);
}

// The heading of a shot, radians.
double headingOf(const Bullet& b) { return std::atan2(static_cast<double>(b.vy), static_cast<double>(b.vx)); }

// The ring a boss of that stage fires at that age.
std::vector<Bullet> ringAt(int stage, float hp, float age) {
    // The hp must suit the stage asked for, because updateBoss raises the stage from the hp before
    // it fires: 500 hp with stage 1 would give the 18-shot ring. A dt of 0 keeps the age exactly
    // as passed, so the ring's angle depends on nothing else.
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(hp));
    w.bosses[0].stage = stage;
    w.bosses[0].age = age;
    w.bosses[0].fireTimer = 5.0f;  // past every stage's interval
    updateBoss(w, 0);
    return w.bullets;
}

// What the player sees of each stage's rings: denser rings as the boss weakens,
// evenly spaced all the way round at one speed, and gaps that turn as the fight
// goes on, twice as fast once the boss is down to its last stage.
TEST(BossRings, EachStageFiresDenserRingsThatTurnWithTheFight) {
    constexpr double kTurn = 6.28318;  // the rings' full turn
    const struct {
        int stage;
        float hp;
        std::size_t shots;
        double radiansPerSecond;
    } cases[] = {{1, 1800, 10, 1.2}, {2, 1000, 14, 1.2}, {3, 500, 18, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::vector<Bullet> ring = ringAt(c.stage, c.hp, 1.0f);
        ASSERT_EQ(ring.size(), c.shots);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(std::hypot(ring[i].vx, ring[i].vy), 350, 1e-3) << i;
            // The index wraps round, so the gap between the last shot and the first is checked too
            // and the ring has to close.
            const double gap = headingOf(ring[(i + 1) % ring.size()]) - headingOf(ring[i]);
            // atan2 jumps from +pi to -pi, which can put a gap off by a full turn. The remainder
            // takes whole turns out and leaves only the real error, near 0 for an even ring.
            EXPECT_NEAR(std::remainder(gap - kTurn / static_cast<double>(c.shots), kTurn), 0, 1e-4) << i;
        }
        // Half a second later the same ring stands turned by half the stage's rate.
        const std::vector<Bullet> later = ringAt(c.stage, c.hp, 1.5f);
        // The same shot, number 0, is followed in both rings. The pattern alone would mislead:
        // stage 1 turns 0.6 rad, almost its spacing of 0.628. The largest turn here, 1.25 rad, is
        // under half a circle, so the remainder cannot fold it.
        const double turned = std::remainder(headingOf(later[0]) - headingOf(ring[0]), kTurn);
        EXPECT_NEAR(turned, 0.5 * c.radiansPerSecond, 1e-4);
    }
}

// Shots may go 50 px beyond the 700 x 900 field on each side, the edge value included. With a dt
// of 0 they are judged where they were put.
TEST(BossFightBullets, BoundsAreKeptAndOnlyBeyondRetired) {
    struct Case {
        float x, y;
        bool active;
    };
    const Case cases[] = {
        {-50, 400, true}, {-50.5f, 400, false}, {750, 400, true}, {750.5f, 400, false},
        {300, -50, true}, {300, -50.5f, false}, {300, 950, true}, {300, 950.5f, false},
    };
    for (const Case& c : cases) {
        World w = playWorld(GameState::BossFight);
        w.bullets.push_back(enemyShotAt(c.x, c.y));
        moveBossFightBullets(w, 0);
        EXPECT_EQ(w.bullets[0].active, c.active) << c.x << ", " << c.y;
    }
}

// The enemy at (400, 500) is there as bait: the homing shot must keep vx 0 and only climb, 600 -
// 650 x 0.01 = 593.5. The spent shot is not moved, or it would stand at 591.5, and it stays in the
// list.
TEST(BossFightBullets, HomingFliesStraightAndSpentShotsStay) {
    World w = playWorld(GameState::BossFight);
    w.enemies.push_back(enemyAt(400, 500));
    Bullet homing = shotAt(300, 600, WeaponClass::Homing);
    homing.vy = -650;
    Bullet spent = shotAt(300, 600);
    spent.vy = -850;
    spent.active = false;
    w.bullets = {homing, spent};
    moveBossFightBullets(w, 0.01f);
    EXPECT_EQ(w.bullets[0].vx, 0);
    EXPECT_FLOAT_EQ(w.bullets[0].x, 300);
    EXPECT_FLOAT_EQ(w.bullets[0].y, 593.5f);
    EXPECT_FLOAT_EQ(w.bullets[1].y, 600);
}

TEST(BossHits, HitPaysComboTimesTwentyAndThreeParticlesFromTheShot) {
    World w = playWorld(GameState::BossFight);
    w.combo = 3;
    w.comboTimer = 1;
    w.bosses.push_back(bossWith(1800));
    w.bullets.push_back(shotAt(330, 120, WeaponClass::Spread, 5));
    w.rng = Rng::seeded(42);
    // A copy of the generator draws the same numbers ahead of time, so the particles can be
    // predicted without touching the World's own sequence.
    Rng hand = w.rng;
    std::vector<int> draws(6);
    for (int& d : draws) d = hand.next();
    resolveBossHits(w);

    EXPECT_FLOAT_EQ(w.bosses[0].hp, 1795);
    EXPECT_EQ(w.score, 60);
    EXPECT_EQ(w.combo, 3);
    EXPECT_FLOAT_EQ(w.comboTimer, 1);
    EXPECT_FALSE(w.bullets[0].active);
    EXPECT_TRUE(w.texts.empty());
    ASSERT_EQ(w.particles.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const Particle& p = w.particles[i];
        // Two draws per particle, vx before vy: draws 4 and 5 belong to the last one. A draw of
        // 137 gives 37 - 50 = -13.
        EXPECT_FLOAT_EQ(p.vx, static_cast<float>(draws[2 * i] % 100 - 50));
        EXPECT_FLOAT_EQ(p.vy, static_cast<float>(draws[2 * i + 1] % 100 - 50));
        EXPECT_TRUE(p.x == 330 && p.y == 120 && p.life == 0.3f && p.size == 2) << i;
    }
}

TEST(BossHits, KillPaysOnceOpensTheShopAndBuildsTheNextFormation) {
    World w = playWorld(GameState::BossFight);
    w.wave = 5;
    w.combo = 2;
    w.score = 1000;
    w.player.credits = 70;
    w.bosses.push_back(bossWith(4));
    w.bullets.push_back(shotAt(330, 120, WeaponClass::Spread, 5));
    w.rng = Rng::seeded(7);
    // The copy has to stand where the World's generator will be when the formation is built. An
    // extra draw in the hit or the kill, or a formation built before the particles, would put the
    // two out of step.
    Rng hand = w.rng;
    for (int i = 0; i < 6; ++i) hand.next();  // the hit's three particles come first
    std::vector<Enemy> expected;
    spawnFormation(6, expected, hand);
    resolveBossHits(w);
    EXPECT_TRUE(w.outcome.bossDestroyed);
    EXPECT_EQ(w.wave, 5);  // the shop opens as the frame ends
    // Until this call the kill is only marked in the outcome and the wave still reads 5. Here the
    // wave moves on, and the totals below hold once it is done: 40 for the hit at combo 2, 25000
    // for the kill, and 500 credits on top of 70.
    applyOutcome(w);

    EXPECT_EQ(w.score, 1000 + 40 + 25000);
    EXPECT_EQ(w.player.credits, 570);
    EXPECT_TRUE(w.bosses.empty());
    EXPECT_EQ(w.wave, 6);
    EXPECT_EQ(w.state, GameState::Armory);
    ASSERT_EQ(w.enemies.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(w.enemies[i].alive);
        EXPECT_FLOAT_EQ(w.enemies[i].vy, expected[i].vy) << i;
        EXPECT_FLOAT_EQ(w.enemies[i].swayPhase, expected[i].swayPhase) << i;
    }
    EXPECT_EQ(w.particles.size(), 3u);  // no extra burst and no floating text for the kill
    EXPECT_TRUE(w.texts.empty());
}

// A boss left over from a continue (at x 100) and the new one (at 260) overlap at 260..280.
TEST(BossHits, TwoBossesASpentShotStopsAtTheFirstAndOneKillEmptiesBoth) {
    World w = playWorld(GameState::BossFight);
    w.wave = 10;
    w.bosses = {bossWith(1000, 1800), bossWith(1, 2800)};
    w.bosses[0].x = 100;
    w.bullets.push_back(shotAt(265, 120, WeaponClass::Spread, 5));
    // The shot at 265 lies over both bosses, but an ordinary shot is spent on the first in the
    // list, so the second keeps its single point of health.
    resolveBossHits(w);
    EXPECT_FLOAT_EQ(w.bosses[0].hp, 995);
    EXPECT_FLOAT_EQ(w.bosses[1].hp, 1);
    EXPECT_EQ(w.score, 20);

    Bullet piercing = shotAt(265, 120, WeaponClass::Piercing, 5);
    // A piercing shot without a chance hits nothing. This one chance serves both bosses: 20 points
    // for each hit, and the second hit kills. The reward is paid once, although the first boss
    // still had 990 left and goes too.
    piercing.rehitChances = 1;
    w.bullets.push_back(piercing);
    resolveBossHits(w);
    applyOutcome(w);
    EXPECT_TRUE(w.bosses.empty());
    EXPECT_EQ(w.score, 20 + 20 + 20 + 25000);
    EXPECT_EQ(w.wave, 11);
    EXPECT_EQ(w.state, GameState::Armory);
    EXPECT_TRUE(w.bullets[1].active);
}

TEST(BossHits, ShipHitShakesLongerAndKeepsTheCombo) {
    for (const bool shield : {false, true}) {
        World w = playWorld(GameState::BossFight);
        w.combo = 4;
        w.player.hasShield = shield;
        // Both shots lie over the ship. The first takes the shield or a life and starts the 1.5 s
        // of invulnerability, which lets the second pass in the same call, so it stays active.
        w.bullets = {enemyShotAt(340, 790), enemyShotAt(350, 795)};
        resolveBossHits(w);
        EXPECT_EQ(w.player.lives, shield ? 3 : 2);
        EXPECT_FALSE(w.player.hasShield);
        EXPECT_EQ(w.combo, 4);
        EXPECT_FLOAT_EQ(w.shakeTimer, 0.5f);
        EXPECT_FLOAT_EQ(w.hitStopTimer, 0.1f);
        EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.5f);
        EXPECT_FALSE(w.bullets[0].active);
        EXPECT_TRUE(w.bullets[1].active);
    }
}

// Whole boss-fight frames: the ship on its last life, a shot that would kill the
// boss and a power-up over the ship, in either order in the bullet list.
struct LastLifeInFight : ::testing::Test {
    World w = playWorld(GameState::BossFight);
    void SetUp() override {
        w.wave = 5;
        w.score = 500;
        w.player.lives = 1;
        w.bosses.push_back(bossWith(1));
        // It lies over the ship, so a frame that ran on to the pick-ups would collect it. Still
        // active afterwards, it shows that the loss ended the frame early.
        w.powerUps.push_back({340, 785, 22, 22, 160, PowerUpKind::ExtraBomb, true});
    }
};

TEST_F(LastLifeInFight, LossFoundFirstStopsTheBossKill) {
    // Bullets are resolved in list order. The ship falls to the first one, so the shot already
    // over the boss is not resolved: no points, no credits, and the wave stays at 5.
    w.bullets = {enemyShotAt(345, 790), shotAt(340, 130)};
    FrameDriver(w).frame({});
    EXPECT_EQ(w.state, GameState::GameOver);
    EXPECT_EQ(w.score, 500);
    EXPECT_EQ(w.outcome.finishedScore, 500);
    EXPECT_EQ(w.player.credits, 0);
    ASSERT_EQ(w.bosses.size(), 1u);
    EXPECT_TRUE(w.bosses[0].alive);
    EXPECT_EQ(w.wave, 5);
    EXPECT_TRUE(w.enemies.empty());
    EXPECT_TRUE(w.powerUps[0].active);
    EXPECT_EQ(w.player.bombs, 2);
}

// The kill and its reward stand and so does the loss; a paid continue then opens the
// shop the kill earned, and leaving it goes on to the next wave.
TEST_F(LastLifeInFight, KillFoundFirstKeepsItsRewardsAndTheContinueOpensTheShop) {
    w.bullets = {shotAt(340, 130), enemyShotAt(345, 790)};
    FrameDriver play(w);
    play.frame({});
    EXPECT_EQ(w.state, GameState::GameOver);
    EXPECT_EQ(w.score, 500 + 20 + 25000);
    EXPECT_EQ(w.outcome.finishedScore, 500 + 20 + 25000);  // the score shown is the score saved
    EXPECT_EQ(w.player.credits, 500);
    EXPECT_TRUE(w.bosses.empty());
    // The kill's outcome is applied although the game is lost: the next wave is counted and its
    // formation built before the game-over screen shows.
    EXPECT_EQ(w.wave, 6);
    ASSERT_EQ(w.enemies.size(), 16u);  // wave 6: four rows of four
    EXPECT_TRUE(w.powerUps[0].active);

    // The continue costs 500, just what the kill paid. It returns to the shop rather than to the
    // fight, whose boss is gone.
    play.frame({Key::C});
    EXPECT_EQ(w.state, GameState::Armory);
    EXPECT_EQ(w.player.credits, 0);
    EXPECT_EQ(w.player.lives, 2);
    // Space was up in the frame before, so this is the fresh press the shop needs. Leaving must
    // not count the wave again: it stays 6, with the formation alive and still high.
    play.frame({Key::Space});
    EXPECT_EQ(w.state, GameState::Playing);
    EXPECT_EQ(w.wave, 6);
    EXPECT_TRUE(std::all_of(w.enemies.begin(), w.enemies.end(), [](const Enemy& e) { return e.alive && e.y < 300; }));
}

TEST(BossFightFrame, EndsWithPowerUpsEffectsAndTheSweep) {
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(1800));
    Bullet spent = shotAt(100, 500);
    spent.active = false;
    w.bullets = {spent, shotAt(600, 500)};
    w.powerUps.push_back({340, 785, 22, 22, 160, PowerUpKind::ExtraBomb, true});
    w.particles.push_back({10, 10, 100, 0, 0.01f, 0.3f, 2, {255, 180, 50}});
    w.particles.push_back({10, 10, 100, 0, 0.3f, 0.3f, 2, {255, 180, 50}});
    // One frame of 0.02 s: the spent shot is swept out and the other moves up to index 0, the
    // power-up pays 350 and a third bomb, the particle with 0.01 s left dies, and the other drifts
    // 100 x 0.02 = 2 px.
    updateBossFight(w, Input{}, 0.02f);
    ASSERT_EQ(w.bullets.size(), 1u);
    EXPECT_FLOAT_EQ(w.bullets[0].x, 600);
    EXPECT_EQ(w.player.bombs, 3);
    EXPECT_EQ(w.score, 350);
    EXPECT_TRUE(w.powerUps.empty());
    ASSERT_EQ(w.particles.size(), 1u);
    EXPECT_FLOAT_EQ(w.particles[0].x, 12);
}

// A piercing shot over the boss: one hit per chance its frame holds, none without.
TEST(BossHits, PiercingShotHitsOncePerChanceOfItsFrame) {
    // Each chance is a full hit with its own damage, points and particles: 6 chances take 30
    // health and pay 6 x 2 x 20 = 240. The shot stays active whatever the count.
    for (const int chances : {0, 1, 2, 6}) {
        World w = playWorld(GameState::BossFight);
        w.combo = 2;
        w.bosses.push_back(bossWith(1800));
        Bullet b = shotAt(330, 120, WeaponClass::Piercing, 5);
        b.rehitChances = chances;
        w.bullets.push_back(b);
        resolveBossHits(w);
        EXPECT_FLOAT_EQ(w.bosses[0].hp, 1800 - 5.0f * static_cast<float>(chances)) << chances;
        EXPECT_EQ(w.score, chances * 2 * 20) << chances;
        EXPECT_EQ(w.particles.size(), 3u * static_cast<std::size_t>(chances)) << chances;
        EXPECT_TRUE(w.bullets[0].active) << chances;
    }
}

// Real frames at 60 Hz: a piercing shot lying across the boss when a hit-stop begins.
TEST(BossHits, PiercingShotAcrossAHitStopHitsOnce) {
    World w = playWorld(GameState::BossFight);
    w.bosses.push_back(bossWith(1800));
    w.bullets.push_back(shotAt(340, 120, WeaponClass::Piercing, 5));
    FrameClock clock{1000};
    Shake shake;
    std::uint64_t ticks = 1000;
    // runFrame takes an absolute tick count, so each call adds its length to the running total,
    // which starts level with the clock; the first frame is thus 16 ms long. at(0) throws if the
    // boss has gone.
    const auto frame = [&](std::uint64_t ms) {
        ticks += ms;
        runFrame(w, clock, ticks, Input{}, shake);
        return w.bosses.at(0).hp;
    };

    EXPECT_FLOAT_EQ(frame(16), 1795);
    w.hitStopTimer = 0.1f;
    int frozen = 0;
    while (w.hitStopTimer > 0) {
        // Frames of 17, 17 and 16 ms make 50 ms for three, as at 60 Hz. The shot lies over the
        // boss all the while, so chances granted in frozen frames would show as lost health here.
        EXPECT_FLOAT_EQ(frame(frozen % 3 == 2 ? 16 : 17), 1795) << "frozen frame " << frozen;
        ++frozen;
    }
    // Makes sure the freeze really spanned several frames; a hit-stop that ended at once would
    // leave the loop with almost nothing checked.
    EXPECT_GE(frozen, 5);
    // Exactly one more hit: chances saved up during the freeze and paid out together would take
    // off more than 5.
    EXPECT_FLOAT_EQ(frame(17), 1790);  // play resumes, and so do the hits
}

}  // namespace
