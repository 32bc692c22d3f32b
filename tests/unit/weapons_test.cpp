// Volleys by weapon class and power, drone shots, and the cooldown's pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/world.h"
#include "sim/ship.h"
#include "sim/weapons.h"

namespace {

// A ship at the start position (centre line 350, top edge 780) with Space held and
// the cooldown spent; drones as each test sets them.
struct FireFixture : ::testing::Test {
    World w;
    Input space;

    FireFixture() { space.set(Key::Space, true); }

    std::vector<Bullet> volley(WeaponClass weapon, int power) {
        w.player.weaponClass = weapon;
        w.player.powerLevel = power;
        w.bullets.clear();
        w.fireCooldown = 0;
        tryFire(w, space, 0.016f);
        return w.bullets;
    }
};

struct ShotShape {
    float x, y, w, h, vy, damage;
    int kind;
};

struct VolleyCase {
    WeaponClass weapon;
    int power;
    int shots;
    ShotShape shape;  // every main-gun shot of the volley
};

const VolleyCase kVolleyCases[] = {
    {WeaponClass::Spread, 1, 3, {347, 780, 6, 16, -850, 1.8f, 0}},
    {WeaponClass::Spread, 2, 5, {347, 780, 6, 16, -850, 3.6f, 0}},
    {WeaponClass::Spread, 3, 7, {347, 780, 6, 16, -850, 5.4f, 0}},
    {WeaponClass::Laser, 1, 1, {344, 745, 12, 45, -1300, 4, 1}},
    {WeaponClass::Laser, 3, 1, {344, 745, 12, 45, -1300, 12, 1}},
    {WeaponClass::Homing, 2, 1, {346, 780, 8, 8, -650, 4.4f, 2}},
    {WeaponClass::Piercing, 1, 1, {344, 780, 14, 28, -950, 5, 3}},
    {WeaponClass::Piercing, 3, 1, {344, 780, 14, 28, -950, 15, 3}},
};

TEST_F(FireFixture, MainGunVolleyByClassAndPower) {
    w.player.drones.clear();  // main-gun shots only
    for (const VolleyCase& c : kVolleyCases) {
        const auto shots = volley(c.weapon, c.power);
        const int cls = static_cast<int>(c.weapon);
        ASSERT_EQ(shots.size(), static_cast<size_t>(c.shots)) << cls << " p" << c.power;
        for (size_t i = 0; i < shots.size(); ++i) {
            const Bullet& b = shots[i];
            SCOPED_TRACE(testing::Message() << "class " << cls << " p" << c.power << " shot " << i);
            EXPECT_FLOAT_EQ(b.x, c.shape.x);
            EXPECT_FLOAT_EQ(b.y, c.shape.y);
            EXPECT_FLOAT_EQ(b.w, c.shape.w);
            EXPECT_FLOAT_EQ(b.h, c.shape.h);
            EXPECT_FLOAT_EQ(b.vy, c.shape.vy);
            EXPECT_FLOAT_EQ(b.damage, c.shape.damage);
            EXPECT_EQ(b.kind, c.shape.kind);
            EXPECT_TRUE(b.active);
            EXPECT_FALSE(b.hostile);
            if (c.weapon != WeaponClass::Spread) {
                EXPECT_EQ(b.vx, 0);
            }
        }
    }
}

// Spread shots go out from left to right: i = -p .. p, vx = sin(0.15 i) x 420.
TEST_F(FireFixture, SpreadFansOutInOrder) {
    w.player.drones.clear();
    const auto shots = volley(WeaponClass::Spread, 3);
    ASSERT_EQ(shots.size(), 7u);
    const float expected[] = {-182.69f, -124.12f, -62.76f, 0, 62.76f, 124.12f, 182.69f};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(shots[i].vx, expected[i], 0.01f) << i;
    EXPECT_EQ(shots[3].vx, 0);
    EXPECT_FLOAT_EQ(shots[6].vx, std::sin(3 * 0.15f) * 420);
}

// With the two starting drones at one spot: 3 spread shots and 2 drone shots.
TEST_F(FireFixture, StartingDronesAddTwoShotsFromOnePoint) {
    updateDrones(w.player, 0.016f);
    const auto shots = volley(WeaponClass::Spread, 1);
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(shots[3].x, shots[4].x);
    EXPECT_EQ(shots[3].y, shots[4].y);
}

// Drone shots follow the main gun, one per drone in list order, from its fresh offsets.
TEST_F(FireFixture, DroneShotsComeLastInDroneOrder) {
    w.player.x = 100;  // centre line 124
    w.player.drones = {{10, -5, 0}, {-20, -30, 0}, {0, 0, 0}};
    const auto shots = volley(WeaponClass::Piercing, 2);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].kind, 3);
    const float xs[] = {132, 102, 122};
    const float ys[] = {775, 750, 780};
    for (size_t i = 0; i < 3; ++i) {
        const Bullet& b = shots[i + 1];
        EXPECT_FLOAT_EQ(b.x, xs[i]) << i;
        EXPECT_FLOAT_EQ(b.y, ys[i]) << i;
        EXPECT_EQ(b.w, 4);
        EXPECT_EQ(b.h, 12);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, -950);
        EXPECT_FLOAT_EQ(b.damage, 1.5f);  // power does not scale drone shots
        EXPECT_EQ(b.kind, 0);             // never homes, never pierces
        EXPECT_TRUE(b.active);
        EXPECT_FALSE(b.hostile);
    }
}

TEST_F(FireFixture, CooldownByCapacitorLevel) {
    const struct {
        int level;
        float cooldown;
    } cases[] = {{1, 0.12f}, {2, 0.096f}, {3, 0.08f}, {5, 0.06f}};
    for (const auto& c : cases) {
        w.player.capacitorLevel = c.level;
        w.fireCooldown = -3;  // far overdue: the overshoot is dropped, not carried
        tryFire(w, space, 0.016f);
        EXPECT_FLOAT_EQ(w.fireCooldown, c.cooldown) << c.level;
    }
}

TEST_F(FireFixture, FiresWhenTheCounterLandsExactlyOnZero) {
    w.fireCooldown = 0.25f;
    tryFire(w, space, 0.125f);
    EXPECT_TRUE(w.bullets.empty());
    EXPECT_EQ(w.fireCooldown, 0.125f);
    tryFire(w, space, 0.125f);  // 0.125 - 0.125 is exactly 0
    EXPECT_EQ(w.bullets.size(), 5u);
    EXPECT_FLOAT_EQ(w.fireCooldown, 0.12f);
}

// The counter falls whether Space is held or not, and without Space nothing fires.
TEST_F(FireFixture, ReleasedSpaceStillRunsTheCooldownDown) {
    w.fireCooldown = 0.1f;
    for (int i = 0; i < 10; ++i) tryFire(w, Input{}, 0.05f);
    EXPECT_TRUE(w.bullets.empty());
    EXPECT_FLOAT_EQ(w.fireCooldown, -0.4f);
    tryFire(w, space, 0.0f);
    EXPECT_EQ(w.bullets.size(), 5u);  // the first frame with Space fires
}

// At 60 frames per second, the 0.12 s cooldown stretches to every 8th frame.
TEST_F(FireFixture, HeldSpaceAt60FpsFiresEveryEighthFrame) {
    w.player.drones.clear();
    w.player.weaponClass = WeaponClass::Laser;
    std::vector<int> firedAt;
    for (int frame = 0; frame < 40; ++frame) {
        const size_t before = w.bullets.size();
        tryFire(w, space, 1.0f / 60);
        if (w.bullets.size() != before) firedAt.push_back(frame);
    }
    EXPECT_EQ(firedAt, (std::vector<int>{0, 8, 16, 24, 32}));
}

// A spent cooldown fires in a hit-stop frame; the frozen counter allows no second volley.
TEST_F(FireFixture, OneVolleyDuringHitStop) {
    w.fireCooldown = -0.02f;
    for (int i = 0; i < 20; ++i) tryFire(w, space, 0.0f);
    EXPECT_EQ(w.bullets.size(), 5u);
    EXPECT_FLOAT_EQ(w.fireCooldown, 0.12f);
    for (const Bullet& b : w.bullets) EXPECT_TRUE(b.active);
}

}  // namespace
