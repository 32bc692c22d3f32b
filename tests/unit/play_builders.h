// Hand-built play worlds: records placed exactly where a test case needs them.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/world.h"

// A world in a play state, without stars or formation.
inline World playWorld(GameState state = GameState::Playing) {
    World w;
    w.state = state;
    return w;
}

inline Enemy enemyAt(float x, float y, float hp = 1) {
    return {x, y, 36, 26, hp, 1, true, 0, 0, 0, 0};
}

// A ship or drone shot of the given class standing still at (x, y), sized as fired.
inline Bullet shotAt(float x, float y, WeaponClass kind = WeaponClass::Spread,
                     float damage = 1.8f) {
    struct Size {
        float w, h;
    };
    constexpr Size kSizes[] = {{6, 16}, {12, 45}, {8, 8}, {14, 28}};
    const Size s = kSizes[static_cast<int>(kind)];
    return {x, y, s.w, s.h, 0, 0, damage, true, false, static_cast<int>(kind)};
}

// An enemy shot standing still at (x, y).
inline Bullet enemyShotAt(float x, float y) { return {x, y, 6, 14, 0, 0, 1.2f, true, true, 0}; }

// The wave-5 boss where it spawns, with the hit points a case needs.
inline Boss bossWith(float hp, float maxHp = 1800) {
    return {260, 80, 180, 110, hp, maxHp, 1, true, 0, 0};
}

// The first seed from 1 on whose first draw passes the test.
template <typename Pred>
unsigned seedWhereFirstDraw(Pred pred) {
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (pred(std::rand())) return seed;
    }
}

// Play seconds of each frame of a display at `fps`, as the frame loop measures them
// from whole-millisecond ticks (60 Hz gives 16 and 17 ms frames).
inline float tickedDt(int fps, int frame) {
    const auto at = [fps](int k) { return static_cast<std::uint64_t>(k) * 1000 / fps; };
    return static_cast<float>(at(frame + 1) - at(frame)) / 1000.0f;
}
