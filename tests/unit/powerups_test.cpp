// Falling power-ups: the fall, the loss past the bottom, and what each kind gives.
#include "sim/powerups.h"

#include <gtest/gtest.h>

#include <functional>

#include "play_builders.h"

namespace {

// A power-up just over the ship (326..374 across, 780..816 down).
PowerUp powerUpOverShip(PowerUpKind kind, float x = 340) { return {x, 790, 22, 22, 160, kind, true}; }

// Runs each row on a fresh world: before sets the player up, one update collects the power-up,
// after inspects the player. Rows at a cap or with the shield already up still expect the full 350
// points, so the pay does not depend on the effect changing anything.
TEST(PowerUps, EachKindGivesItsEffectAndEveryCollectionPays350) {
    struct Case {
        const char* what;
        PowerUpKind kind;
        std::function<void(Player&)> before;
        std::function<bool(const Player&)> after;
    };
    const Case cases[] = {
        {"power up", PowerUpKind::PowerBoost, [](Player&) {}, [](const Player& p) { return p.powerLevel == 2; }},
        {"power at its cap", PowerUpKind::PowerBoost, [](Player& p) { p.powerLevel = 3; },
         [](const Player& p) { return p.powerLevel == 3; }},
        {"shield", PowerUpKind::ShieldCharge, [](Player&) {}, [](const Player& p) { return p.hasShield; }},
        {"shield already up", PowerUpKind::ShieldCharge, [](Player& p) { p.hasShield = true; },
         [](const Player& p) { return p.hasShield; }},
        {"bomb, no limit", PowerUpKind::ExtraBomb, [](Player& p) { p.bombs = 9; },
         [](const Player& p) { return p.bombs == 10; }},
        {"drone joins at angle 0", PowerUpKind::ExtraDrone, [](Player& p) { p.drones[1].angle = 2; },
         [](const Player& p) {
             // The new drone is the last in the list; drone 1, turned to 2 beforehand, must keep
             // its angle when another joins.
             const Drone& d = p.drones.back();
             return p.drones.size() == 3 && d.angle == 0 && d.offsetX == 0 && d.offsetY == 0 && p.drones[1].angle == 2;
         }},
        {"fifth drone", PowerUpKind::ExtraDrone, [](Player& p) { p.drones.resize(4); },
         [](const Player& p) { return p.drones.size() == 4; }},
    };
    for (const Case& c : cases) {
        World w = playWorld();
        c.before(w.player);
        w.score = 1000;
        w.powerUps.push_back(powerUpOverShip(c.kind));
        // This step moves it 160 * 0.01 = 1.6 down, from 790 to 791.6, still within the ship's
        // 780..816.
        updatePowerUps(w, 0.01f);
        EXPECT_TRUE(c.after(w.player)) << c.what;
        EXPECT_EQ(w.score, 1350) << c.what;
        // Collection clears the flag and leaves the entry in the list, so index 0 is still valid
        // here.
        EXPECT_FALSE(w.powerUps[0].active) << c.what;
        EXPECT_TRUE(w.texts.empty() && w.particles.empty()) << c.what;
    }
}

TEST(PowerUps, TwoTouchingTheShipInOneFrameAreBothCollected) {
    World w = playWorld();
    // One place is left below the cap of four, yet both pickups pay: 2 * 350 = 700.
    w.player.drones.resize(3);
    w.powerUps = {powerUpOverShip(PowerUpKind::ExtraDrone, 330), powerUpOverShip(PowerUpKind::ExtraDrone, 350)};
    updatePowerUps(w, 0.01f);
    EXPECT_EQ(w.player.drones.size(), 4u);  // the second finds the escort full
    EXPECT_EQ(w.score, 700);
    EXPECT_FALSE(w.powerUps[0].active);
    EXPECT_FALSE(w.powerUps[1].active);
}

TEST(PowerUps, FallAndAreLostOncePastTheBottom) {
    World w = playWorld();
    w.powerUps = {
        {100, 400, 22, 22, 160, PowerUpKind::PowerBoost, true},  // falls on
        {100, 884, 22, 22, 160, PowerUpKind::PowerBoost, true},  // lands on 900 exactly
        {340, 890, 22, 22, 160, PowerUpKind::PowerBoost, true},  // under the ship, falls out
    };
    // Each falls 160 * 0.1 = 16: 400 to 416, 884 to 900, 890 to 906. Only a y beyond 900 counts as
    // lost. The third shares the ship's columns but starts below its lower edge at 816, so it is
    // not collected.
    updatePowerUps(w, 0.1f);
    EXPECT_FLOAT_EQ(w.powerUps[0].y, 416);
    EXPECT_TRUE(w.powerUps[0].active);
    EXPECT_FLOAT_EQ(w.powerUps[1].y, 900);
    EXPECT_TRUE(w.powerUps[1].active);
    EXPECT_FALSE(w.powerUps[2].active);
    EXPECT_EQ(w.score, 0);
    EXPECT_EQ(w.player.powerLevel, 1);
}

}  // namespace
