// Bullets in formation play: motion, homing, the ship being hit, kills and their payout.
#include "sim/combat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/states.h"
#include "play_builders.h"
#include "temp_workdir.h"

namespace {

// The box spans 100..120 across and 100..110 down, and each side gets a pair of cases half a pixel
// apart. On the left, 90 + 10 ends at exactly 100 and must not count, while 90.5 + 10 ends at
// 100.5 and must. Sharing an edge is therefore no overlap on either axis.
TEST(RectsOverlap, EdgesThatOnlyTouchDoNotOverlap) {
    const Rect box{100, 100, 20, 10};
    struct Case {
        const char* side;
        Rect other;
        bool overlaps;
    };
    // clang-format off
    const Case cases[] = {
        {"left touches", {90, 100, 10, 10}, false},
        {"left overlaps", {90.5f, 100, 10, 10}, true},
        {"right touches", {120, 100, 10, 10}, false},
        {"right overlaps", {119.5f, 100, 10, 10}, true},
        {"top touches", {100, 90, 20, 10}, false},
        {"top overlaps", {100, 90.5f, 20, 10}, true},
        {"bottom touches", {100, 110, 20, 10}, false},
        {"bottom overlaps", {100, 109.5f, 20, 10}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(rectsOverlap(box, c.other), c.overlaps) << c.side;
        // Asking in both orders catches a comparison that is strict for one argument and inclusive
        // for the other.
        EXPECT_EQ(rectsOverlap(c.other, box), c.overlaps) << c.side << ", swapped";
    }
}

TEST(MoveBullets, RetiresShotsPastTopOrBottomOnly) {
    struct Case {
        float y, vy;
        bool active;
    };
    // The limits are inclusive. From -20, a step of 0.01 s at -1000 ends at -30 and the shot
    // lives, while -1050 ends at -30.5 and it is retired. At the bottom 930 lives and 930.5 does
    // not.
    const Case cases[] = {{-20, -1000, true}, {-20, -1050, false}, {920, 1000, true}, {920, 1050, false}};
    for (const Case& c : cases) {
        World w = playWorld();
        Bullet b = shotAt(-400, c.y);  // far out at the side: never culled for that
        b.vx = -100;
        b.vy = c.vy;
        w.bullets.push_back(b);
        moveBullets(w, 0.01f);
        // A retired shot has still moved: the position is checked in all four cases, whether or
        // not the shot stays active.
        EXPECT_FLOAT_EQ(w.bullets[0].y, c.y + 0.01f * c.vy);
        EXPECT_FLOAT_EQ(w.bullets[0].x, -401);
        EXPECT_EQ(w.bullets[0].active, c.active) << "vy " << c.vy;
    }
}

TEST(MoveBullets, ShotRetiredAtTheTopHitsNothing) {
    World w = playWorld();
    w.enemies.push_back(enemyAt(100, -50));
    Bullet b = shotAt(110, -25);
    b.vy = -850;
    w.bullets.push_back(b);  // -25 -> -33.5, still across the enemy's -50..-24
    // The order matters here. The rectangles still overlap after the step, so the only thing that
    // spares the enemy is moveBullets having cleared the active flag before resolveHits looks at
    // the shot.
    moveBullets(w, 0.01f);
    resolveHits(w);
    EXPECT_TRUE(w.enemies[0].alive);
}

TEST(MoveBullets, HomingSlidesTowardNearestLivingEnemyWithinReach) {
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;
        float vx;  // after the step, from 17
    };
    // Distances in the cases run from the shot's corner to the enemy's corner. Offsets of 300 and
    // 400 give exactly 500, which is out of reach; 300 and 399 give about 499.2, which is within
    // it. In the tie cases 60 and 80 give 100 on both sides, so a later enemy must be strictly
    // nearer to replace an earlier one.
    const float bx = 300, by = 600;
    // About 14 px away, this enemy would easily be the nearest, so a vx still at 17 shows that
    // dead enemies are skipped.
    Enemy dead = enemyAt(bx + 10, by - 10);
    dead.alive = false;
    const Case cases[] = {
        {"no enemy", {}, 17},
        {"only a dead one near", {dead}, 17},
        {"nearest at 500 exactly", {enemyAt(bx + 300, by - 400)}, 17},
        {"just within reach, right", {enemyAt(bx + 300, by - 399)}, 240},
        {"just within reach, left", {enemyAt(bx - 300, by - 399)}, -240},
        {"corner straight above", {enemyAt(bx, by - 100)}, -240},
        {"nearer one wins", {enemyAt(bx + 50, by - 200), enemyAt(bx - 50, by - 100)}, -240},
        {"tie goes to the first, right", {enemyAt(bx + 60, by - 80), enemyAt(bx - 60, by - 80)}, 240},
        {"tie goes to the first, left", {enemyAt(bx - 60, by - 80), enemyAt(bx + 60, by - 80)}, -240},
    };
    for (const Case& c : cases) {
        World w = playWorld();
        w.enemies = c.enemies;
        Bullet b = shotAt(bx, by, WeaponClass::Homing);
        // 17 is neither 0 nor 240, so a shot without a target can be told apart from one that was
        // stopped or steered. An enemy with the same x as the shot counts as being to the left and
        // gives -240.
        b.vx = 17;
        b.vy = -650;
        w.bullets.push_back(b);
        // With dt 0 the shot stays where it is, so the distances hold exactly. It also shows that
        // steering sets vx outright to 240 or -240 and does not build it up over time.
        moveBullets(w, 0);
        EXPECT_FLOAT_EQ(w.bullets[0].vx, c.vx) << c.what;
        EXPECT_FLOAT_EQ(w.bullets[0].vy, -650) << c.what;
    }

    // Enemy shots and other classes never steer.
    World w = playWorld();
    // Within reach and to the right: a shot that did steer would end with vx 240 rather than 0.
    w.enemies.push_back(enemyAt(bx + 50, by - 50));
    Bullet hostile = shotAt(bx, by, WeaponClass::Homing);
    hostile.hostile = true;
    w.bullets = {hostile, shotAt(bx, by, WeaponClass::Spread)};
    moveBullets(w, 0);
    EXPECT_EQ(w.bullets[0].vx, 0);
    EXPECT_EQ(w.bullets[1].vx, 0);
}

// The ship as it starts: 326..374 across, 780..816 down.
struct ShipHitFixture : ::testing::Test {
    World w = playWorld();
    void SetUp() override {
        // Neither the combo nor its timer is at a resting value, so each test can tell a reset
        // from a value left alone.
        w.combo = 5;
        w.comboTimer = 2;
        // Both shots lie inside the ship's rectangle, and list order decides which one strikes
        // first.
        w.bullets = {enemyShotAt(340, 790), enemyShotAt(350, 795)};
    }
};

TEST_F(ShipHitFixture, TwoShotsOverTheShipCostOneLife) {
    resolveHits(w);
    EXPECT_EQ(w.player.lives, 2);
    // The first shot is spent and starts the ship's invulnerability within the same resolveHits
    // call. The second then passes without being used up, which is why two overlapping shots cost
    // one life and not two.
    EXPECT_FALSE(w.bullets[0].active);
    EXPECT_TRUE(w.bullets[1].active);  // finds the ship invulnerable
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.4f);
    EXPECT_FLOAT_EQ(w.hitStopTimer, 0.1f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.5f);
    EXPECT_EQ(w.combo, 1);
    EXPECT_FLOAT_EQ(w.comboTimer, 2);  // lapses harmlessly later
    EXPECT_EQ(w.state, GameState::Playing);
}

TEST_F(ShipHitFixture, ShieldTakesTheHitButTheTimersStillStart) {
    w.player.hasShield = true;
    resolveHits(w);
    // The shield is used up in place of a life, and the combo survives too. The shake, the hit
    // stop and the invulnerability are the same as for a hit that costs a life.
    EXPECT_FALSE(w.player.hasShield);
    EXPECT_EQ(w.player.lives, 3);
    EXPECT_EQ(w.combo, 5);
    EXPECT_FALSE(w.bullets[0].active);
    EXPECT_FLOAT_EQ(w.shakeTimer, 0.4f);
    EXPECT_FLOAT_EQ(w.hitStopTimer, 0.1f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.5f);
}

TEST_F(ShipHitFixture, InvulnerableShipLetsShotsThrough) {
    // Any time left is enough. resolveHits takes no dt and so can't run the timer down itself, and
    // the shots must stay active rather than vanish on the ship.
    w.player.invulnTimer = 0.01f;
    resolveHits(w);
    EXPECT_EQ(w.player.lives, 3);
    EXPECT_TRUE(w.bullets[0].active);
    EXPECT_TRUE(w.bullets[1].active);
    EXPECT_EQ(w.shakeTimer, 0);
}

// A whole frame of play: the losing hit is found first, and everything after it
// in the frame would change the score or the state if it ran.
TEST(LastLife, EndsTheGameAndNothingLaterInTheFrameCounts) {
    World w = playWorld();
    w.score = 777;
    w.wave = 4;  // clearing this wave would start the boss fight
    w.player.lives = 1;
    w.enemies.push_back(enemyAt(100, 300));  // the last living enemy
    // The enemy's shot comes first in the list. The second one lies on the last enemy and would
    // pay score and credits and clear the wave if it were still resolved.
    w.bullets = {enemyShotAt(345, 790), shotAt(110, 305)};
    // This lies on the ship, so collecting it would raise the bombs above 2.
    w.powerUps.push_back({340, 785, 22, 22, 160, PowerUpKind::ExtraBomb, true});
    updatePlaying(w, Input{}, 0.016f);
    // The loss is read from the outcome between the two calls. The game-over state and the
    // finished score are checked only once applyOutcome has run, so a caller needs both calls, in
    // this order.
    EXPECT_TRUE(w.outcome.shipLost);
    applyOutcome(w);

    EXPECT_EQ(w.state, GameState::GameOver);
    EXPECT_EQ(w.player.lives, 0);
    EXPECT_EQ(w.score, 777);
    EXPECT_EQ(w.outcome.finishedScore, 777);
    EXPECT_EQ(w.player.credits, 0);
    EXPECT_TRUE(w.enemies[0].alive);
    EXPECT_TRUE(w.bullets[1].active);
    EXPECT_TRUE(w.powerUps[0].active);
    EXPECT_EQ(w.player.bombs, 2);
    EXPECT_EQ(w.wave, 4);
    EXPECT_TRUE(w.bosses.empty());
}

TEST(Kills, ComboClimbsToEightAndEachKillPaysWhatItsFloatingTextShows) {
    World w = playWorld();
    // At 70 px apart, enemies 36 px wide leave gaps, so each shot below can reach only one of
    // them.
    for (int i = 0; i < 9; ++i) w.enemies.push_back(enemyAt(20 + 70.0f * i, 100));
    for (int i = 0; i < 9; ++i) {
        // A kill is paid at the combo held before it, and only then does the combo rise. The first
        // kill pays 200 x 1, the second 200 x 2, and from the eighth on each pays 200 x 8.
        const int comboBefore = std::min(1 + i, 8);
        ASSERT_EQ(w.combo, comboBefore);
        const int scoreBefore = w.score;
        w.bullets.push_back(shotAt(30 + 70.0f * i, 105));
        resolveHits(w);
        ASSERT_FALSE(w.enemies[i].alive) << "kill " << i + 1;
        const int award = w.score - scoreBefore;
        EXPECT_EQ(award, 200 * comboBefore) << "kill " << i + 1;
        std::string shown = "+";  // appended: g++ 12 warns wrongly on "+" + string
        shown += std::to_string(award);
        EXPECT_EQ(w.texts.back().text, shown) << "kill " << i + 1;
        // Credits ignore the combo: a flat 50 for each kill.
        EXPECT_EQ(w.player.credits, 50 * (i + 1));
        EXPECT_FLOAT_EQ(w.comboTimer, 3.5f);
    }
    EXPECT_EQ(w.combo, 8);  // reached at the seventh kill and held
    EXPECT_EQ(w.score, 200 * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 8));
}

TEST(Kills, HitThatLeavesHitPointsPaysNothing) {
    World w = playWorld();
    w.enemies.push_back(enemyAt(100, 100, 3));
    w.bullets.push_back(shotAt(110, 105));
    resolveHits(w);
    // The shot deals 1.8, leaving 1.2 of 3. The shot is spent all the same, but score, combo, text
    // and particles all wait for the kill.
    EXPECT_FLOAT_EQ(w.enemies[0].hp, 3 - 1.8f);
    EXPECT_TRUE(w.enemies[0].alive);
    EXPECT_FALSE(w.bullets[0].active);
    EXPECT_EQ(w.score, 0);
    EXPECT_EQ(w.combo, 1);
    EXPECT_TRUE(w.texts.empty());
    EXPECT_TRUE(w.particles.empty());
}

// Two enemies of neighbouring columns swayed into each other, one shot across both.
TEST(Kills, SpentShotStopsAtItsFirstTargetButPiercingGoesThrough) {
    struct Case {
        WeaponClass kind;
        bool secondKilled;
    };
    for (const Case c :
         {Case{WeaponClass::Spread, false}, Case{WeaponClass::Laser, false}, Case{WeaponClass::Piercing, true}}) {
        World w = playWorld();
        // The enemies cover 100..136 and 110..146 across, 100..126 and 104..130 down, so a shot at
        // (112, 105) lies on both at once.
        w.enemies = {enemyAt(100, 100), enemyAt(110, 104)};
        w.bullets.push_back(shotAt(112, 105, c.kind));
        moveBullets(w, 1.0f / 60);  // gives the piercing shot its hit chance
        resolveHits(w);
        const int kind = static_cast<int>(c.kind);
        EXPECT_FALSE(w.enemies[0].alive) << kind;
        EXPECT_EQ(!w.enemies[1].alive, c.secondKilled) << kind;
        EXPECT_EQ(w.player.credits, c.secondKilled ? 100 : 50) << kind;
        EXPECT_EQ(w.bullets[0].active, c.kind == WeaponClass::Piercing) << kind;
    }
}

// The kill draws the drop roll, the kind roll only when the drop comes, then two
// draws for each of 18 particles, and nothing more.
TEST(Kills, DrawsComeDropKindThenParticles) {
    for (const bool drops : {true, false}) {
        // A drop comes when the first draw divides by 5. Searching for a seed with the wanted
        // first draw covers both branches without depending on one particular seed.
        const unsigned seed = seedWhereFirstDraw([drops](int r) { return (r % 5 == 0) == drops; });
        Rng hand = Rng::seeded(seed);
        hand.next();
        // Drawn only when there is a drop. An unconditional draw here would shift all the particle
        // draws after it by one.
        const int kindDraw = drops ? hand.next() : 0;
        const int firstParticle[2] = {hand.next(), hand.next()};
        // Sixteen particles at two draws each, which leaves the hand-run generator at the
        // eighteenth.
        for (int i = 0; i < 32; ++i) hand.next();  // particles 2 to 17
        const int lastParticle[2] = {hand.next(), hand.next()};
        const int next = hand.next();

        World w = playWorld();
        w.enemies.push_back(enemyAt(100, 200));
        w.bullets.push_back(shotAt(110, 205));
        // Seeded last, so nothing done while building the world can use up a draw.
        w.rng = Rng::seeded(seed);
        resolveHits(w);
        // Equal next draws prove the total: 1 + 1 + 36 = 38 with a drop, 37 without.
        EXPECT_EQ(w.rng.next(), next) << "drops " << drops;

        ASSERT_EQ(w.powerUps.size(), drops ? 1u : 0u);
        if (drops) {
            const PowerUp& p = w.powerUps[0];
            EXPECT_EQ(p.kind, static_cast<PowerUpKind>(kindDraw % 4));
            // The enemy's middle is 100 + 18 = 118, and the drop's left edge is set 10 px before
            // it, at 108.
            EXPECT_FLOAT_EQ(p.x, 100 + 18 - 10);
            EXPECT_FLOAT_EQ(p.y, 200);
            EXPECT_FLOAT_EQ(p.vy, 160);
            EXPECT_TRUE(p.w == 22 && p.h == 22 && p.active);
        }
        ASSERT_EQ(w.particles.size(), 18u);
        // The second draw of a pair sets the speed, 70..219 px/s. Taking the length of the
        // velocity leaves the heading out of the comparison.
        const auto speedOf = [](const int draws[2]) { return static_cast<float>(draws[1] % 150 + 70); };
        EXPECT_FLOAT_EQ(std::hypot(w.particles.front().vx, w.particles.front().vy), speedOf(firstParticle));
        EXPECT_FLOAT_EQ(std::hypot(w.particles.back().vx, w.particles.back().vy), speedOf(lastParticle));
        // The burst starts at the enemy's centre: 100 + 36 / 2 and 200 + 26 / 2.
        EXPECT_FLOAT_EQ(w.particles[0].x, 118);
        EXPECT_FLOAT_EQ(w.particles[0].y, 213);

        const FloatingText& t = w.texts.at(0);
        EXPECT_EQ(t.text, "+200");
        EXPECT_TRUE(t.x == 100 && t.y == 200 && t.vy == -40 && t.life == 0.6f);
        EXPECT_TRUE(t.colour.r == 50 && t.colour.g == 255 && t.colour.b == 150);
    }
}

struct Crossing {
    float damage = 0;
    int framesOver = 0;  // frames that end with the shot across the enemy
    int framesHit = 0;
};

// One second of play at `fps`: a piercing shot, standing or flying up from the ship,
// over an enemy that does not die.
Crossing pierceFor1s(int fps, float enemyY, float vy) {
    World w = playWorld();
    // One second deals about 300 at most in these tests, so 10000 hit points keep the enemy alive
    // throughout.
    w.enemies.push_back(enemyAt(300, enemyY, 10000));
    Bullet b = shotAt(310, 780, WeaponClass::Piercing, 5);
    b.vy = vy;
    w.bullets.push_back(b);
    Crossing c;
    for (int frame = 0; frame < fps; ++frame) {
        const float hpBefore = w.enemies[0].hp;
        // moveBullets gives the piercing shot its hit chances for this frame and resolveHits
        // spends them, so the pair must run in this order once a frame.
        moveBullets(w, tickedDt(fps, frame));
        // Measured after the move and before the hits, which is the position resolveHits sees.
        // Without the active check, a shot already retired could still be counted.
        c.framesOver += w.bullets[0].active && rectsOverlap(boxOf(w.bullets[0]), boxOf(w.enemies[0]));
        resolveHits(w);
        // Counts frames in which hit points fell, not hits: a frame with two hits adds one here,
        // while damage holds both.
        c.framesHit += w.enemies[0].hp < hpBefore;
    }
    c.damage = 10000 - w.enemies[0].hp;
    return c;
}

TEST(PiercingRate, HitsEveryFrameOfACrossingAt60AndDealsTheSameAt500) {
    for (const float row : {100.0f, 300.0f, 600.0f}) {
        const Crossing at60 = pierceFor1s(60, row, -950);
        // Keeps the next check from passing on an empty crossing: at 60 frames a second the shot
        // climbs about 15.8 px a frame and has to be seen over the enemy at least three times.
        EXPECT_GT(at60.framesOver, 2) << row;
        EXPECT_EQ(at60.framesHit, at60.framesOver) << row;
        // At 500 frames a second the shot moves only 1.9 px a frame, so one hit per frame would
        // deal roughly eight times the damage. The totals must agree instead.
        EXPECT_FLOAT_EQ(pierceFor1s(500, row, -950).damage, at60.damage) << row;
    }
}

TEST(PiercingRate, ShotLyingOnAnEnemyHitsSixtyTimesASecondAtAnyRate) {
    for (const int fps : {30, 50, 60, 144, 500}) {
        const Crossing c = pierceFor1s(fps, 770, 0);
        EXPECT_EQ(c.framesOver, fps);
        // Sixty hits of 5 make 300 whatever the rate: two hits a frame at 30, and none in most
        // frames at 500.
        EXPECT_FLOAT_EQ(c.damage, 60 * 5) << fps;
    }
}

// Frames of given lengths over a piercing shot lying on an enemy that does not die:
// each frame deals the shot's damage once per 1/60 s tick it covers.
TEST(PiercingRate, FrameHoldsOneHitChancePerTickItCovers) {
    struct Case {
        const char* name;
        std::vector<int> frameMs;
        std::vector<int> hitsPerFrame;
    };
    // Time carries over between frames. Lengths of 16, 17 and 17 ms add up to 0.96, 1.98 and 3
    // ticks and yield one hit each, while 100 ms is six ticks and yields six at once. A frame of 0
    // ms earns nothing and must not disturb the count that follows.
    const Case cases[] = {
        {"60 Hz, as before: one a frame", {16, 17, 17, 16, 17, 17}, {1, 1, 1, 1, 1, 1}},
        {"30 Hz: two a frame", {33, 33, 34, 33, 33, 34}, {2, 2, 2, 2, 2, 2}},
        {"a stall, capped at 0.1 s: six, then on as before", {16, 17, 17, 100, 16, 17, 17}, {1, 1, 1, 6, 1, 1, 1}},
        {"stalls in a row: six each", {100, 100, 100}, {6, 6, 6}},
        {"a frozen frame: none", {16, 17, 0, 17}, {1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        World w = playWorld();
        w.enemies.push_back(enemyAt(300, 770, 10000));
        Bullet b = shotAt(310, 780, WeaponClass::Piercing, 5);
        b.vy = 0;
        w.bullets.push_back(b);
        std::vector<int> hits;
        for (const int ms : c.frameMs) {
            const float hpBefore = w.enemies[0].hp;
            moveBullets(w, static_cast<float>(ms) / 1000.0f);
            resolveHits(w);
            // Turns lost hit points back into a number of hits; rounding absorbs the float error
            // of subtracting from a large value.
            hits.push_back(static_cast<int>(std::lround((hpBefore - w.enemies[0].hp) / 5)));
        }
        EXPECT_EQ(hits, c.hitsPerFrame) << c.name;
    }
}

// Two enemies under one shot at 30 Hz: each pass goes over both in list order, so the
// front one dies in the second pass and the back one takes both hits.
TEST(PiercingRate, EachChanceIsAPassOverEveryEnemyUnderTheShot) {
    World w = playWorld();
    w.enemies.push_back(enemyAt(300, 770, 7));
    w.enemies.push_back(enemyAt(300, 770, 100));
    Bullet b = shotAt(310, 780, WeaponClass::Piercing, 5);
    b.vy = 0;
    w.bullets.push_back(b);
    // 33 ms covers two ticks, so two passes. The front enemy goes 7, 2, dead, and the back one
    // 100, 95, 90. Its death in the second pass must not end that pass early.
    moveBullets(w, 0.033f);
    resolveHits(w);
    EXPECT_FALSE(w.enemies[0].alive);
    EXPECT_FLOAT_EQ(w.enemies[1].hp, 90);
    EXPECT_TRUE(w.bullets[0].active);
}

}  // namespace
