// A gamepad plays through the keyboard's snapshot: each button or axis stands for
// the keys the rules already read, OR-ed into the held keys, so every rule (and one
// press, one action) applies unchanged. The media layer fills a PadState per pad in
// the standard layout SDL maps every recognised pad to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input.h"

// Buttons by their place on the pad (South is A on an Xbox pad, cross on a PlayStation one).
enum class PadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

struct PadState {
    std::array<bool, static_cast<std::size_t>(PadButton::Count)> buttons{};
    std::int16_t leftX = 0;        // -32768 (left) .. 32767 (right)
    std::int16_t leftTrigger = 0;  // 0 (released) .. 32767 (fully down)
    std::int16_t rightTrigger = 0;

    bool held(PadButton b) const { return buttons[static_cast<std::size_t>(b)]; }
    void set(PadButton b, bool down) { buttons[static_cast<std::size_t>(b)] = down; }
};

// A stick at rest drifts; past a quarter of its travel it steers.
inline constexpr std::int16_t kStickDeadZone = 8000;
// A trigger counts as a button once it is half way down.
inline constexpr std::int16_t kTriggerPressed = 16384;

struct PadBinding {
    PadButton button;
    Key key;
};

// Button -> key. A button stands for two keys only where no state reads both:
// East bombs in play and goes back on the score screens; West continues on game
// over and buys item 1 in the shop; North opens the scores on the title and buys
// item 2; Start starts and goes back on the menus and pauses in play.
inline constexpr PadBinding kPadBindings[] = {
    {PadButton::DpadLeft, Key::Left},       // steer
    {PadButton::DpadRight, Key::Right},     //
    {PadButton::South, Key::Space},         // fire, start a game, leave the shop
    {PadButton::East, Key::B},              // smart bomb
    {PadButton::East, Key::R},              // back to the title
    {PadButton::West, Key::C},              // continue
    {PadButton::West, Key::Num1},           // shop: weapon power
    {PadButton::North, Key::H},             // high scores
    {PadButton::North, Key::Num2},          // shop: thrusters
    {PadButton::LeftShoulder, Key::Num3},   // shop: capacitor
    {PadButton::RightShoulder, Key::Num4},  // shop: extra life
    {PadButton::Start, Key::Return},        // start a game, back to the title
    {PadButton::Start, Key::P},             // pause and resume
    {PadButton::Back, Key::O},              // options, from the title; no rule reads it
    {PadButton::DpadUp, Key::Up},           // the options' rows; no rule reads these
    {PadButton::DpadDown, Key::Down},       //
    {PadButton::Back, Key::W},              // game over: watch the game; no rule reads it
    {PadButton::RightShoulder, Key::S},     // game over: keep the game as a replay
    {PadButton::LeftShoulder, Key::V},      // title: the kept replays
    {PadButton::LeftShoulder, Key::F},      // a replay being watched: fast, while held
};

// The left stick steers like the d-pad, the right trigger fires like South, and the
// left trigger buys shop item 5: Back opens only the options, so "back" never spends credits.
inline constexpr Key kRightTriggerKey = Key::Space;
inline constexpr Key kLeftTriggerKey = Key::Num5;

inline void applyPadAxes(const PadState& pad, Input& in) {
    if (pad.leftX < -kStickDeadZone) in.set(Key::Left, true);
    if (pad.leftX > kStickDeadZone) in.set(Key::Right, true);
    if (pad.rightTrigger >= kTriggerPressed) in.set(kRightTriggerKey, true);
    if (pad.leftTrigger >= kTriggerPressed) in.set(kLeftTriggerKey, true);
}

// A trigger's move is a key event for its key: down once it is half way down, up
// below that, so a pull shorter than a frame presses it and a trigger held
// while it moves presses nothing new.
inline void padTriggerEvent(bool left, std::int16_t value, Input& in) {
    in.keyEvent(static_cast<std::size_t>(left ? kLeftTriggerKey : kRightTriggerKey), value >= kTriggerPressed);
}

// A button's down or up event is one for each key it stands for, so a press
// shorter than a frame still presses them.
inline void padButtonEvent(PadButton button, bool down, Input& in) {
    for (const PadBinding& b : kPadBindings) {
        if (b.button == button) in.keyEvent(static_cast<std::size_t>(b.key), down);
    }
}

// ORs one pad into this frame's held keys; a key held on the keyboard stays held.
inline void applyPad(const PadState& pad, Input& in) {
    for (const PadBinding& b : kPadBindings) {
        if (pad.held(b.button)) in.set(b.key, true);
    }
    applyPadAxes(pad, in);
}
