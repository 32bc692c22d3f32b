// Hand-built play worlds: records placed exactly where a test case needs them.
#pragma once

#include <cstdint>

#include "core/world.h"
#include "sim/flow.h"
#include "sim/formation.h"

// A world in a play state, without stars or formation.
inline World playWorld(GameState state = GameState::Playing) {
    World w;
    w.state = state;
    return w;
}

inline Enemy enemyAt(float x, float y, float hp = 1) {
    return {.x = x,
            .y = y,
            .w = 36,
            .h = 26,
            .hp = hp,
            .type = 1,
            .alive = true,
            .swayTime = 0,
            .vx = 0,
            .vy = 0,
            .swayPhase = 0};
}

// A ship or drone shot of the given class standing still at (x, y), sized as fired.
inline Bullet shotAt(float x, float y, WeaponClass kind = WeaponClass::Spread, float damage = 1.8f) {
    struct Size {
        float w, h;
    };
    constexpr Size kSizes[] = {{6, 16}, {12, 45}, {8, 8}, {14, 28}};
    const Size s = kSizes[static_cast<int>(kind)];
    return {.x = x,
            .y = y,
            .w = s.w,
            .h = s.h,
            .vx = 0,
            .vy = 0,
            .damage = damage,
            .active = true,
            .hostile = false,
            .kind = static_cast<int>(kind)};
}

// An enemy shot standing still at (x, y).
inline Bullet enemyShotAt(float x, float y) {
    return {
        .x = x, .y = y, .w = 6, .h = 14, .vx = 0, .vy = 0, .damage = 1.2f, .active = true, .hostile = true, .kind = 0};
}

// The wave-5 boss where it spawns, with the hit points a case needs.
inline Boss bossWith(float hp, float maxHp = 1800) {
    return {.x = 260,
            .y = 80,
            .w = 180,
            .h = 110,
            .hp = hp,
            .maxHp = maxHp,
            .stage = 1,
            .alive = true,
            .fireTimer = 0,
            .age = 0};
}

// A game deep into wave 3, in the given state: an upgraded ship on its last life
// with 750 credits, counters and timers away from their start-up values and
// something in every list, none of it touching the ship. Nothing in it is what a
// new game sets, and standing still it stays as it is.
inline World deepIntoAGame(GameState state) {
    World w = makeWorld();
    w.state = state;
    w.score = 1234;
    w.wave = 3;
    w.combo = 5;
    w.comboTimer = 2.25f;
    w.fireCooldown = 0.07f;
    w.shakeTimer = 0.3f;
    w.hitStopTimer = 0.05f;
    w.flamePhase = 91.5f;
    w.stars[0].y = 444;
    spawnFormation(3, w.enemies, w.rng);
    w.enemies[0].alive = false;
    w.enemies[4].y = 310;
    Player& p = w.player;
    p.x = 120;
    p.speed = 660;
    p.lives = 1;
    p.bombs = 0;
    p.hasShield = true;
    p.invulnTimer = 1.5f;
    p.weaponClass = WeaponClass::Homing;
    p.powerLevel = 2;
    p.thrusterLevel = 3;
    p.capacitorLevel = 4;
    p.drones.push_back({0, -20, 1.2f});
    p.credits = 750;
    w.bullets = {enemyShotAt(140, 700), enemyShotAt(300, 500)};
    w.bullets[0].vy = 400;
    w.bullets[1].vy = -600;
    w.bullets[1].hostile = false;  // the ship's, sized like an enemy's
    Boss spent = bossWith(0);      // a boss shot down long ago, still listed
    spent.alive = false;
    spent.stage = 3;
    spent.age = 30;
    w.bosses = {spent};
    w.powerUps = {PowerUp{200, 400, 18, 18, 120, PowerUpKind::ExtraBomb, true}};
    w.particles = {Particle{210, 340, 30, -40, 0.2f, 0.5f, 2.5f, {255, 120, 180}}};
    w.texts = {FloatingText{"+600", 200, 330, -40, 0.6f, {255, 255, 100}}};
    return w;
}

// The first seed from 1 on whose first draw passes the test.
template <typename Pred>
unsigned seedWhereFirstDraw(Pred pred) {
    for (unsigned seed = 1;; ++seed) {
        if (pred(Rng::seeded(seed).next())) return seed;
    }
}

// Play seconds of each frame of a display at `fps`, as the frame loop measures them
// from whole-millisecond ticks (60 Hz gives 16 and 17 ms frames).
inline float tickedDt(int fps, int frame) {
    const auto at = [fps](int k) { return static_cast<std::uint64_t>(k) * 1000 / fps; };
    return static_cast<float>(at(frame + 1) - at(frame)) / 1000.0f;
}
