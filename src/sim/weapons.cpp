#include "sim/weapons.h"

#include <iterator>

#include "core/trig.h"

namespace {

// One weapon class's main-gun shots, placed from the ship's centre line and top edge.
struct Volley {
    float dx, dy;  // top-left corner relative to (centre line, top edge)
    float w, h;
    float vy;              // px/s, negative goes up
    float damagePerLevel;  // times powerLevel
    bool fans;             // 2p + 1 shots fanned out by angle instead of one
};

// Indexed by WeaponClass value.
constexpr Volley kVolleys[] = {
    /* Spread   */ {-3, 0, 6, 16, -850, 1.8f, true},
    /* Laser    */ {-6, -35, 12, 45, -1300, 4, false},
    /* Homing   */ {-4, 0, 8, 8, -650, 2.2f, false},
    /* Piercing */ {-6, 0, 14, 28, -950, 5, false},
};
static_assert(std::size(kVolleys) == kWeaponClassCount, "one volley per WeaponClass");

constexpr float kFanStep = 0.15f;  // radians between neighbouring spread shots
constexpr float kFanSpeed = 420;   // sideways px/s = sin(angle) x this; vy stays the same
constexpr float kBaseCooldown = 0.12f;

// Each capacitor level above the first fires a quarter of the base rate faster.
float cooldownFor(int capacitorLevel) { return kBaseCooldown / (static_cast<float>(capacitorLevel - 1) * 0.25f + 1); }

Bullet playerShot(float x, float y, float w, float h, float vx, float vy, float damage, int kind) {
    return Bullet{.x = x,
                  .y = y,
                  .w = w,
                  .h = h,
                  .vx = vx,
                  .vy = vy,
                  .damage = damage,
                  .active = true,
                  .hostile = false,
                  .kind = kind};
}

// Appends the main gun's shots; a fanning gun's go out from left to right.
void fireMainGun(World& w) {
    const Player& p = w.player;
    const int kind = static_cast<int>(p.weaponClass);
    const Volley& v = kVolleys[kind];
    const float cx = p.x + 0.5f * p.w;
    const float damage = static_cast<float>(p.powerLevel) * v.damagePerLevel;
    const int half = v.fans ? p.powerLevel : 0;
    for (int i = -half; i <= half; ++i) {
        const float vx = sinOf(static_cast<float>(i) * kFanStep) * kFanSpeed;
        w.bullets.push_back(playerShot(cx + v.dx, p.y + v.dy, v.w, v.h, vx, v.vy, damage, kind));
    }
}

// Every drone adds one small straight shot from where its orbit put it this frame.
void fireDrones(World& w) {
    const Player& p = w.player;
    const float cx = p.x + 0.5f * p.w;
    const int kind = static_cast<int>(WeaponClass::Spread);  // never homes, never pierces
    for (const Drone& d : p.drones) {
        w.bullets.push_back(playerShot(cx + d.offsetX - 2, p.y + d.offsetY, 4, 12, 0, -950, 1.5f, kind));
    }
}

}  // namespace

// The counter falls in every play frame, held Space or not; firing reloads it from
// scratch, so overshooting below 0 never shortens the next wait.
void tryFire(World& w, const Input& in, float dt) {
    w.fireCooldown -= dt;
    if (!in.held(Key::Space) || w.fireCooldown > 0) return;
    w.fireCooldown = cooldownFor(w.player.capacitorLevel);
    fireMainGun(w);
    fireDrones(w);
    w.cues.record(shotCue(static_cast<int>(w.player.weaponClass)));
}
