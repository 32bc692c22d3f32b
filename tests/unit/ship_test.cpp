// Steering, the wall clamp, invulnerability and the drone orbit.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "core/world.h"
#include "sim/ship.h"

namespace {

struct SteerCase {
    const char* name;
    std::initializer_list<Key> keys;
    float dt;
    int thrusterLevel;
    float startX;
    float expectedX;
};

// Thruster levels come with the speed the shop's purchases give them.
const SteerCase kSteerCases[] = {
    {"no key stays", {}, 0.1f, 1, 326, 326},
    {"left 54 px at dt 0.1", {Key::A}, 0.1f, 1, 326, 272},
    {"left arrow the same", {Key::Left}, 0.1f, 1, 326, 272},
    {"right 54 px", {Key::D}, 0.1f, 1, 326, 380},
    {"right arrow the same", {Key::Right}, 0.1f, 1, 326, 380},
    {"one thruster purchase gives 66 px", {Key::A}, 0.1f, 2, 326, 260},
    {"two purchases give 78 px", {Key::D}, 0.1f, 3, 326, 404},
    {"A and D cancel", {Key::A, Key::D}, 0.1f, 1, 326, 326},
    {"both arrows cancel", {Key::Left, Key::Right}, 0.1f, 1, 326, 326},
    {"A and right arrow cancel", {Key::A, Key::Right}, 0.1f, 1, 326, 326},
    {"cancel even at a wall", {Key::A, Key::D}, 0.1f, 1, 20, 20},
    {"left wall stops at 20", {Key::A}, 0.1f, 1, 40, 20},
    {"right wall stops at 632", {Key::D}, 0.1f, 1, 600, 632},
    {"long frame still stops at 20", {Key::Left}, 100.0f, 1, 326, 20},
    {"long frame still stops at 632", {Key::Right}, 100.0f, 5, 326, 632},
    {"clamp runs with no key held", {}, 0.016f, 1, 5, 20},
    {"clamp runs with no key held, right", {}, 0.016f, 1, 700, 632},
    {"hit-stop frame moves nothing", {Key::A}, 0.0f, 1, 326, 326},
};

TEST(MoveShip, KeysSpeedAndClampTable) {
    for (const SteerCase& c : kSteerCases) {
        World w;
        w.player.x = c.startX;
        w.player.thrusterLevel = c.thrusterLevel;
        w.player.speed = 540 + 60 * static_cast<float>(c.thrusterLevel - 1);
        Input in;
        for (Key k : c.keys) in.set(k, true);
        moveShip(w, in, c.dt);
        // Out and back in one frame may round by an ulp, hence FLOAT_EQ, not ==.
        EXPECT_FLOAT_EQ(w.player.x, c.expectedX) << c.name;
    }
}

TEST(MoveShip, InvulnerabilityEndsJustBelowZeroAndStops) {
    World w;
    w.player.invulnTimer = 0.01f;
    moveShip(w, Input{}, 0.016f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, -0.006f);
    moveShip(w, Input{}, 0.016f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, -0.006f);  // at or below 0 it is not counted

    w.player.invulnTimer = 1.5f;
    moveShip(w, Input{}, 0.0f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.5f);  // hit-stop does not shorten it
    moveShip(w, Input{}, 0.5f);
    EXPECT_FLOAT_EQ(w.player.invulnTimer, 1.0f);
}

TEST(UpdateDrones, TheTwoStartingDronesCoincideAfterOneUpdate) {
    Player p;
    updateDrones(p, 0.016f);
    ASSERT_EQ(p.drones.size(), 2u);
    const float angle = 0.016f * 3.5f;
    for (const Drone& d : p.drones) {
        EXPECT_FLOAT_EQ(d.angle, angle);
        EXPECT_FLOAT_EQ(d.offsetX, std::cos(angle) * 50);
        EXPECT_FLOAT_EQ(d.offsetY, std::sin(angle) * 18 - 18);
    }
    EXPECT_EQ(p.drones[0].offsetX, p.drones[1].offsetX);
    EXPECT_EQ(p.drones[0].offsetY, p.drones[1].offsetY);
}

// Clockwise on screen with y down: right, bottom (touching the top edge), left, top.
TEST(UpdateDrones, OrbitsTheEllipseAboveTheShip) {
    struct Point {
        float angle, offsetX, offsetY;
    };
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    const Point points[] = {{0, 50, -18}, {quarter, 0, 0}, {2 * quarter, -50, -18}, {3 * quarter, 0, -36}};
    for (const Point& pt : points) {
        Player p;
        p.drones = {{123, 456, 0}};  // old offsets are not used
        updateDrones(p, pt.angle / 3.5f);
        EXPECT_NEAR(p.drones[0].offsetX, pt.offsetX, 1e-3f) << pt.angle;
        EXPECT_NEAR(p.drones[0].offsetY, pt.offsetY, 1e-3f) << pt.angle;
    }
}

// A drone that joins later keeps its lag; half a turn behind is the opposite side.
TEST(UpdateDrones, ALateDroneKeepsItsPhaseLag) {
    Player p;
    p.drones = {{0, 0, static_cast<float>(std::numbers::pi)}, {0, 0, 0}};
    for (int i = 0; i < 10; ++i) updateDrones(p, 0.1f);
    EXPECT_NEAR(p.drones[0].angle - p.drones[1].angle, std::numbers::pi, 1e-5);
    EXPECT_NEAR(p.drones[0].offsetX, -p.drones[1].offsetX, 1e-3f);
    EXPECT_NEAR(p.drones[0].offsetY + 18, -(p.drones[1].offsetY + 18), 1e-3f);
}

}  // namespace
