// Particle bursts, floating texts, ageing and the end-of-frame sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/world.h"
#include "sim/effects.h"

namespace {

// The tag is stored as the x position, so a test can name the survivors of a sweep by reading x
// back.
Bullet bulletTagged(float tag, bool active) { return Bullet{tag, 0, 4, 12, 0, -950, 1.5f, active, false, 0}; }
PowerUp powerUpTagged(float tag, bool active) { return PowerUp{tag, 0, 20, 20, 100, PowerUpKind::PowerBoost, active}; }
Particle particleTagged(float tag, float life) { return Particle{tag, 0, 0, 0, life, 0.5f, 2.5f, {1, 2, 3}}; }
FloatingText textTagged(float tag, float life) { return FloatingText{"+200", tag, 0, -40, life, {1, 2, 3}}; }

// Works for any list whose items have an x, and keeps the list's order, so a comparison checks
// both which items survived and their sequence.
template <typename T>
std::vector<float> tags(const std::vector<T>& list) {
    std::vector<float> out;
    for (const T& item : list) out.push_back(item.x);
    return out;
}

TEST(SweepDead, RemovesTheDeadAndKeepsTheSurvivorsInOrder) {
    World w;
    // Dead and living shots alternate, so a sweep that fills a gap with the last item, or skips
    // the item after a removal, gives the wrong order.
    w.bullets = {bulletTagged(0, true), bulletTagged(1, false), bulletTagged(2, true), bulletTagged(3, false),
                 bulletTagged(4, true)};
    w.powerUps = {powerUpTagged(0, false), powerUpTagged(1, true), powerUpTagged(2, true)};
    // The boundary is strict: 0.0001 is still alive, while 0 and -0.01 are removed.
    w.particles = {particleTagged(0, 0.1f), particleTagged(1, 0), particleTagged(2, -0.01f),
                   particleTagged(3, 0.0001f)};
    w.texts = {textTagged(0, -1), textTagged(1, 0.5f), textTagged(2, 0), textTagged(3, 0.2f)};
    w.enemies = {Enemy{0, 0, 36, 26, 0, 1, false, 0, 40, 20, 0}};
    sweepDead(w);
    EXPECT_EQ(tags(w.bullets), (std::vector<float>{0, 2, 4}));
    EXPECT_EQ(tags(w.powerUps), (std::vector<float>{1, 2}));
    EXPECT_EQ(tags(w.particles), (std::vector<float>{0, 3}));  // life 0 counts as spent
    EXPECT_EQ(tags(w.texts), (std::vector<float>{1, 3}));
    EXPECT_EQ(w.enemies.size(), 1u);  // the formation is never swept
}

TEST(UpdateEffects, MovesAndAgesParticlesAndFloatingTexts) {
    World w;
    w.particles = {Particle{10, 20, 100, -50, 0.5f, 0.5f, 2.5f, {1, 2, 3}}};
    w.texts = {FloatingText{"+200", 30, 40, -40, 0.6f, {1, 2, 3}}};
    // In 0.1 s the particle goes from 10 to 20 across and from 20 to 15 down, and the text rises
    // from 40 to 36. Both lose 0.1 of life, while maxLife stays as the value the particle began
    // with.
    updateEffects(w, 0.1f);
    const Particle& p = w.particles[0];
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 15);
    EXPECT_FLOAT_EQ(p.life, 0.4f);
    EXPECT_FLOAT_EQ(p.maxLife, 0.5f);
    EXPECT_FLOAT_EQ(p.vx, 100);  // no drag, no gravity
    EXPECT_FLOAT_EQ(p.vy, -50);
    const FloatingText& t = w.texts[0];
    EXPECT_FLOAT_EQ(t.x, 30);  // floating texts only rise
    EXPECT_FLOAT_EQ(t.y, 36);
    EXPECT_FLOAT_EQ(t.life, 0.5f);
}

// A particle whose life runs out exactly this frame is gone before it is drawn.
TEST(UpdateEffects, AParticleReachingZeroIsSweptTheSameFrame) {
    World w;
    // 0.25 and 0.5 are exact in binary, so subtracting the step gives a true 0 and not a tiny
    // remainder that would survive the sweep.
    w.particles = {particleTagged(0, 0.25f), particleTagged(1, 0.5f)};
    w.texts = {textTagged(0, 0.25f)};
    updateEffects(w, 0.25f);
    // updateEffects leaves the spent particle in the list; removing it is up to sweepDead, which
    // therefore has to come after it in the frame.
    EXPECT_EQ(w.particles[0].life, 0);
    sweepDead(w);
    EXPECT_EQ(tags(w.particles), (std::vector<float>{1}));
    EXPECT_TRUE(w.texts.empty());
}

TEST(UpdateEffects, NothingMovesOrAgesAtDtZero) {
    World w;
    w.particles = {Particle{10, 20, 100, -50, 0.5f, 0.5f, 2.5f, {1, 2, 3}}};
    w.texts = {FloatingText{"+200", 30, 40, -40, 0.6f, {1, 2, 3}}};
    updateEffects(w, 0);
    sweepDead(w);
    ASSERT_EQ(w.particles.size(), 1u);
    // Compared exactly, since a step of zero must leave each value as it was, with no rounding.
    EXPECT_EQ(w.particles[0].x, 10);
    EXPECT_EQ(w.particles[0].y, 20);
    EXPECT_EQ(w.particles[0].life, 0.5f);
    ASSERT_EQ(w.texts.size(), 1u);
    EXPECT_EQ(w.texts[0].y, 40);
    EXPECT_EQ(w.texts[0].life, 0.6f);
}

// 18 radial particles, each flying off in a whole-degree heading from its first
// draw at a whole-number speed of 70..219 px/s from its second. Seen as a player
// would: where each particle heads and how fast, not the sum that gets there (the
// soak's pinned World holds every bit of it).
TEST(SpawnParticles, KillBurstHeadsAndSpeedsFromTwoDrawsPerParticle) {
    World w;
    w.particles = {particleTagged(-1, 0.2f)};  // appended after what is there
    w.rng = Rng::seeded(4242);
    // Copied before the burst, so it replays the same draws that spawnParticles is about to take.
    Rng hand = w.rng;
    spawnParticles(w, Burst::Kill, 118, 63);
    ASSERT_EQ(w.particles.size(), 19u);

    constexpr double kDegree = 3.14159265358979323846 / 180;
    int headingsSeen = 0;
    // Starts at 1 because index 0 holds the particle that was there before the burst.
    for (size_t i = 1; i < w.particles.size(); ++i) {
        const Particle& p = w.particles[i];
        // The heading must be drawn before the speed. Swapping these two lines would pair each
        // value with the wrong draw.
        const int degrees = hand.next() % 360;
        const int speed = hand.next() % 150 + 70;
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::hypot(p.vx, p.vy), speed, 1e-3);
        const double heading = std::atan2(static_cast<double>(p.vy), static_cast<double>(p.vx));
        // atan2 answers in -180..180 degrees while the draw gives 0..359. For 270 it returns -90,
        // a difference of -360, which the remainder over a full turn brings back to 0.
        EXPECT_NEAR(std::remainder(heading - degrees * kDegree, 2 * 3.14159265358979323846), 0, 1e-4) << degrees;
        EXPECT_EQ(p.x, 118);
        EXPECT_EQ(p.y, 63);
        EXPECT_EQ(p.life, 0.5f);
        EXPECT_EQ(p.maxLife, 0.5f);
        EXPECT_EQ(p.size, 2.5f);
        EXPECT_EQ(p.colour.r, 255);
        EXPECT_EQ(p.colour.g, 120);
        EXPECT_EQ(p.colour.b, 180);
        // One bit for each quarter turn: 0..89 degrees sets bit 0 and 270..359 sets bit 3.
        headingsSeen |= 1 << (degrees / 90);
    }
    EXPECT_EQ(headingsSeen, 0b1111) << "a burst flies out every way";
    EXPECT_EQ(w.rng.next(), hand.next());  // 36 draws, no more
}

// A shot on the boss throws a small amber puff that stays by the hit and fades
// quickly, where a kill throws a wide, lasting pink burst: the player tells the two
// apart at a glance. (Which draws make each spark is the boss hit's own test.)
TEST(SpawnParticles, ABossHitIsASmallAmberPuffBesideTheHitUnlikeAKill) {
    World w;
    w.rng = Rng::seeded(99);
    spawnParticles(w, Burst::BossHit, 340, 120);
    const std::vector<Particle> puff = w.particles;
    w.particles.clear();
    spawnParticles(w, Burst::Kill, 340, 120);
    const std::vector<Particle> kill = w.particles;

    ASSERT_FALSE(puff.empty());
    EXPECT_LT(puff.size(), kill.size());
    const Colour amber = puff[0].colour;
    EXPECT_TRUE(amber.r > amber.g && amber.g > amber.b) << "orange to yellow";
    EXPECT_FALSE(amber.r == kill[0].colour.r && amber.g == kill[0].colour.g && amber.b == kill[0].colour.b);
    bool spread = false;
    for (const Particle& p : puff) {
        EXPECT_LT(p.life, kill[0].life);
        spread |= p.vx != puff[0].vx || p.vy != puff[0].vy;
    }
    EXPECT_TRUE(spread) << "the sparks fly apart";

    // Played out frame by frame, the puff is gone within a second and no spark
    // strays more than 25 px from the hit (a kill's burst reaches four times as far).
    w.particles = puff;
    for (int frame = 0; frame < 60 && !w.particles.empty(); ++frame) {
        updateEffects(w, 1.0f / 60);
        sweepDead(w);
        for (const Particle& p : w.particles) EXPECT_LE(std::hypot(p.x - 340, p.y - 120), 25) << p.vx << ',' << p.vy;
    }
    EXPECT_TRUE(w.particles.empty());
}

TEST(PushText, EachKindRisesLivesAndColoursAsTabled) {
    const struct {
        TextKind kind;
        const char* text;
        float vy, life;
        unsigned char r, g, b;
    } cases[] = {
        {TextKind::Kill, "+400", -40, 0.6f, 50, 255, 150},
        {TextKind::BombWipe, "BOMB WIPED!", -30, 0.8f, 255, 255, 0},
        {TextKind::BombOnBoss, "ULTIMATE BOMB -300", -40, 0.8f, 255, 100, 255},
    };
    World w;
    // A text already in the list shows that new ones are appended, which is why case i is found at
    // index i + 1.
    w.texts = {textTagged(-1, 0.1f)};
    // The caller supplies only the kind, the words and the position; the rise, the life and the
    // colour must all follow from the kind.
    for (const auto& c : cases) pushText(w, c.kind, c.text, 12.5f, 34);
    ASSERT_EQ(w.texts.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const FloatingText& t = w.texts[i + 1];
        EXPECT_EQ(t.text, cases[i].text);
        EXPECT_EQ(t.x, 12.5f);
        EXPECT_EQ(t.y, 34);
        EXPECT_EQ(t.vy, cases[i].vy);
        EXPECT_EQ(t.life, cases[i].life);
        EXPECT_EQ(t.colour.r, cases[i].r);
        EXPECT_EQ(t.colour.g, cases[i].g);
        EXPECT_EQ(t.colour.b, cases[i].b);
    }
}

}  // namespace
