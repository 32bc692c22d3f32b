// A touch screen plays through the keyboard's snapshot, as a gamepad does: what the
// fingers do stands for the keys the rules already read, OR-ed into the held keys and
// latched as presses, so every rule (and one press, one action) applies unchanged.
// A tap on a screen between games is its confirming key; in play a finger held on the
// field steers the ship toward it and fires; the page's buttons are keys. The page
// reports fingers and buttons into a TouchState between passes; applyTouch spends it
// once a pass. With no finger ever down it changes nothing.
#pragma once

#include <array>
#include <cstddef>

#include "core/geometry.h"
#include "core/input.h"
#include "core/world.h"

// The page's buttons, by their place in this table (the page names them by index).
inline constexpr Key kTouchButtonKeys[] = {
    Key::B,                                                 // smart bomb
    Key::P,                                                 // pause and resume
    Key::C,                                                 // continue
    Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,  // the shop's items
};
inline constexpr std::size_t kTouchButtonCount = std::size(kTouchButtonKeys);

// The ship is left alone while the finger is this close to its middle, so it settles
// under the finger instead of shaking across it.
inline constexpr float kTouchSteerDeadZone = 12;

struct TouchState {
    bool fieldHeld = false;  // a finger is on the picture now
    float fieldX = 0;        // where, in the game's pixels
    float fieldY = 0;
    bool tapped = false;  // a finger went down on the picture since the last pass
    std::array<bool, kTouchButtonCount> held{};
    std::array<bool, kTouchButtonCount> wentDown{};  // since the last pass, however short

    void fingerDown(float x, float y) {
        fieldHeld = true;
        tapped = true;
        fieldX = x;
        fieldY = y;
    }
    void fingerMoved(float x, float y) {
        fieldX = x;
        fieldY = y;
    }
    void fingerUp() { fieldHeld = false; }
    // Out-of-range buttons are ignored: the index comes from the page.
    void button(std::size_t index, bool down) {
        if (index >= kTouchButtonCount) return;
        if (down && !held[index]) wentDown[index] = true;
        held[index] = down;
    }
};

// The key a tap stands for on each screen between games: Return starts a game or goes
// back to the title; the shop is left with Space.
inline bool touchTapKey(GameState state, Key& key) {
    switch (state) {
        case GameState::Title:
        case GameState::GameOver:
        case GameState::HighScores: key = Key::Return; return true;
        case GameState::Armory: key = Key::Space; return true;
        case GameState::Playing:
        case GameState::BossFight: break;
    }
    return false;
}

// Spends this pass's touches into `in`, after the keyboard and pads are in it. A tap
// and a button are key events (a touch shorter than a frame still presses); a finger
// or button held is OR-ed into the held keys.
inline void applyTouch(TouchState& touch, const World& w, Input& in) {
    for (std::size_t i = 0; i < kTouchButtonCount; ++i) {
        const auto code = static_cast<std::size_t>(kTouchButtonKeys[i]);
        if (touch.wentDown[i]) {
            in.keyEvent(code, true);
            if (!touch.held[i]) in.keyEvent(code, false);
        }
        if (touch.held[i]) in.set(kTouchButtonKeys[i], true);
    }
    touch.wentDown = {};

    const bool inPlay = w.state == GameState::Playing || w.state == GameState::BossFight;
    Key tapKey = Key::Return;
    if (touch.tapped && touchTapKey(w.state, tapKey)) {
        in.keyEvent(static_cast<std::size_t>(tapKey), true);
        in.keyEvent(static_cast<std::size_t>(tapKey), false);
    }
    touch.tapped = false;

    if (!inPlay || !touch.fieldHeld || touch.fieldX >= kFieldWidth) return;
    const float middle = w.player.x + w.player.w / 2;
    if (touch.fieldX < middle - kTouchSteerDeadZone) in.set(Key::Left, true);
    if (touch.fieldX > middle + kTouchSteerDeadZone) in.set(Key::Right, true);
    in.set(Key::Space, true);
}
