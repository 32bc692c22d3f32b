// A player without a screen: looks at the World, presses keys. It draws its
// own random numbers, so the game's generator draws for the game alone.
#pragma once

#include <array>
#include <cstdint>

#include "core/input.h"
#include "core/world.h"

// xorshift64*: small, fast and the same on every platform.
struct BotRng {
    std::uint64_t s;
    std::uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 2685821657736338717ull;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
};

struct Bot {
    BotRng rng;
    std::array<int, kScancodeCount> tapFrames{};  // frames a tapped key is still held
    GameState seen = GameState::Title;
    float inState = 0;     // game seconds since the state last changed
    float waitFor = 0.3f;  // menu: seconds to look at the screen before acting
    float targetX = 326;   // where the ship is steered to
    float retargetIn = 0;  // seconds until a new target
    bool arrows = false;   // steer with the arrow keys instead of A / D
    bool firing = true;
    float fireToggleIn = 2;
};

Bot makeBot(std::uint64_t seed);

// Sets this frame's held keys in in.now; dt is the game time of the last frame.
void botKeys(Bot& bot, const World& w, float dt, Input& in);
