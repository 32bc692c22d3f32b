// One frame's input as a plain record, so a frame can be replayed exactly: the
// held keys now and in the previous frame, the keys that went down in between, and
// whether the window asked to close.
#pragma once

#include <array>
#include <cstddef>

// SDL scancodes of every key the game reads (values are the same in SDL 2 and 3).
enum class Key : int {
    A = 4,
    B = 5,
    C = 6,
    D = 7,
    F = 9,
    H = 11,
    M = 16,
    O = 18,
    P = 19,
    R = 21,
    S = 22,
    V = 25,
    W = 26,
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
    Down = 81,
    Up = 82,
    LeftAlt = 226,
    RightAlt = 230,
};

inline constexpr std::size_t kScancodeCount = 512;

struct Input {
    std::array<bool, kScancodeCount> now{};
    std::array<bool, kScancodeCount> before{};
    // Keys that went down since the last frame by their events: a tap that starts
    // and ends between two snapshots is in neither of them.
    std::array<bool, kScancodeCount> wentDown{};
    // Each key as far as the last snapshot and the events read since tell.
    std::array<bool, kScancodeCount> eventDown{};
    bool quitRequested = false;

    bool held(Key k) const { return now[static_cast<std::size_t>(k)]; }
    // Went down this frame: one-shot actions use this so a tap acts once, however short.
    bool pressed(Key k) const {
        const auto i = static_cast<std::size_t>(k);
        return wentDown[i] || (now[i] && !before[i]);
    }

    // Starts a new frame: this frame's keys become the previous frame's.
    void advance() {
        before = now;
        eventDown = now;
        wentDown = {};
        quitRequested = false;
    }
    // A key set up reads as neither held nor pressed this frame.
    void set(Key k, bool down) {
        now[static_cast<std::size_t>(k)] = down;
        if (!down) wentDown[static_cast<std::size_t>(k)] = false;
    }
    // A key's down or up event (repeats are none), in the order they came. A down
    // is a press unless the key was down already: the last snapshot may have shown
    // this very press while its event was still queued. Codes past the table are
    // ignored.
    void keyEvent(std::size_t scancode, bool down) {
        if (scancode >= kScancodeCount) return;
        if (down && !eventDown[scancode]) wentDown[scancode] = true;
        eventDown[scancode] = down;
    }
};
