#include "sim/ship.h"

#include "core/geometry.h"
#include "core/trig.h"

namespace {

// The drones circle a point 18 px above the ship's top on a 100 x 36 ellipse.
constexpr float kOrbitRate = 3.5f;  // rad/s
constexpr float kOrbitHalfWidth = 50;
constexpr float kOrbitHalfHeight = 18;

float effectiveSpeed(const Player& p) { return static_cast<float>(p.thrusterLevel - 1) * kThrusterStep + p.speed; }

}  // namespace

// Left and right are applied one after the other, so both held cancel out; the
// single clamp afterwards keeps even a long frame inside the field.
void moveShip(World& w, const Input& in, float dt) {
    Player& p = w.player;
    if (p.invulnTimer > 0) p.invulnTimer -= dt;
    const float speed = effectiveSpeed(p);
    if (in.held(Key::A) || in.held(Key::Left)) p.x -= speed * dt;
    if (in.held(Key::D) || in.held(Key::Right)) p.x += speed * dt;
    const float rightLimit = kFieldWidth - p.w - kWallMargin;
    if (p.x > rightLimit) {
        p.x = rightLimit;
    } else if (p.x < kWallMargin) {
        p.x = kWallMargin;
    }
}

// The offsets come from the angle alone, so drones sharing an angle share a spot.
void updateDrones(Player& p, float dt) {
    for (Drone& d : p.drones) {
        d.angle += dt * kOrbitRate;
        d.offsetX = cosOf(d.angle) * kOrbitHalfWidth;
        d.offsetY = sinOf(d.angle) * kOrbitHalfHeight - kOrbitHalfHeight;
    }
}
