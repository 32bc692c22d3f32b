#include "sim/powerups.h"

#include <algorithm>
#include <iterator>

#include "core/geometry.h"
#include "sim/combat.h"

namespace {

constexpr float kFallenOut = kWindowHeight;
constexpr int kPowerUpPoints = 350;  // paid for every power-up, even one that changes nothing
void chargeShield(Player& p) { p.hasShield = true; }
void addBomb(Player& p) { p.bombs += 1; }
// A new drone joins at angle 0; the orbit places it from the next frame on.
void addDrone(Player& p) {
    if (p.drones.size() < kMaxDrones) p.drones.push_back({.offsetX = 0, .offsetY = 0, .angle = 0});
}

// What each kind gives, indexed by PowerUpKind.
constexpr void (*kEffects[])(Player&) = {boostPower, chargeShield, addBomb, addDrone};
static_assert(std::size(kEffects) == kPowerUpKindCount, "one effect per PowerUpKind");

}  // namespace

void boostPower(Player& p) { p.powerLevel = std::min(p.powerLevel + 1, kMaxPowerLevel); }

void updatePowerUps(World& w, float dt) {
    for (PowerUp& p : w.powerUps) {
        if (!p.active) continue;
        p.y += dt * p.vy;
        if (p.y > kFallenOut) p.active = false;
        if (!rectsOverlap(boxOf(p), boxOf(w.player))) continue;
        p.active = false;
        kEffects[static_cast<int>(p.kind)](w.player);
        w.score += kPowerUpPoints;
        w.cues.record(powerUpCue(static_cast<int>(p.kind)));
    }
}
