// One frame's input as a plain record, so a frame can be replayed exactly:
// the held keys now and in the previous frame, and whether the window asked to close.
#pragma once

#include <array>
#include <cstddef>

// SDL scancodes of every key the game reads (values are the same in SDL 2 and 3).
enum class Key : int {
    A = 4,
    B = 5,
    C = 6,
    D = 7,
    H = 11,
    M = 16,
    P = 19,
    R = 21,
    Num1 = 30,
    Num2 = 31,
    Num3 = 32,
    Num4 = 33,
    Num5 = 34,
    Return = 40,
    Escape = 41,
    Space = 44,
    F11 = 68,
    Right = 79,
    Left = 80,
    LeftAlt = 226,
    RightAlt = 230,
};

inline constexpr std::size_t kScancodeCount = 512;

struct Input {
    std::array<bool, kScancodeCount> now{};
    std::array<bool, kScancodeCount> before{};
    bool quitRequested = false;

    bool held(Key k) const { return now[static_cast<std::size_t>(k)]; }
    // Went down this frame: one-shot actions use this so a tap acts once.
    bool pressed(Key k) const { return held(k) && !before[static_cast<std::size_t>(k)]; }

    // Starts a new frame: this frame's keys become the previous frame's.
    void advance() {
        before = now;
        quitRequested = false;
    }
    void set(Key k, bool down) { now[static_cast<std::size_t>(k)] = down; }
};
