// The player's keys: each action of the game, the keys the rules read for it, and the
// keys the player has put on it. The media layer turns the player's keys into the rules'
// through a KeyMap before anything reads them, so `held`, `pressed` and the latched taps
// work unchanged; with the default keys the map changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/input.h"
#include "core/world.h"

// The screens the actions are read on; a key may serve one action on each. A screen
// with none of the listed actions (one added around the rules) reads every key as it is.
enum class KeyScreen : std::uint8_t { Play, Title, AfterGame, Shop, Other };
inline constexpr std::size_t kKeyScreenCount = 5;

enum class Action : std::uint8_t {
    Left,
    Right,
    Fire,
    Bomb,
    Pause,
    Start,
    HighScores,
    Back,
    Continue,
    Item1,
    Item2,
    Item3,
    Item4,
    Item5,
    LeaveShop,
    Count
};
inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

// At most two keys per action: movement and the menus' start and back have two by default.
inline constexpr std::size_t kKeysPerAction = 2;
using ActionKeys = std::array<std::uint16_t, kKeysPerAction>;  // scancodes, 0 for none

struct ActionRow {
    Action action;
    const char* label;       // as the controls screen lists it
    const char* settingKey;  // its line in the settings file
    KeyScreen screen;
    Key rulesKey;         // what the rules read for it (they read the defaults' second key too)
    ActionKeys defaults;  // the keys as the rules read them
    const char* pad;      // the pad's buttons for it, as the controls screen names them
};

const ActionRow& actionRow(Action a);

struct Bindings {
    std::array<ActionKeys, kActionCount> keys{};
    bool operator==(const Bindings&) const = default;
};

Bindings defaultBindings();

// Physical scancode -> the scancode the rules see; 0 drops the key.
struct KeyMap {
    std::array<std::uint16_t, kScancodeCount> to{};
    KeyMap();  // every key to itself
    std::uint16_t operator[](std::size_t code) const { return code < kScancodeCount ? to[code] : 0; }
    bool operator==(const KeyMap&) const = default;
};

// The map for one screen: each action's keys onto its rules' key, and a default key the
// player moved elsewhere dropped, so the old key no longer acts there.
KeyMap keyMapFor(const Bindings& b, KeyScreen screen);

// Which screen's keys a state reads.
KeyScreen keyScreenOf(GameState s);

enum class BindResult : std::uint8_t { Bound, Taken, Reserved };

// Puts `code` alone on `a`. Refused when another action of the same screen has it
// (`holder` says which) or when the game keeps it for itself (quit, fullscreen, mute,
// the title's added screens).
BindResult bindKey(Bindings& b, Action a, std::uint16_t code, Action& holder);

// A key's name as the controls screen and the settings file write it ("SPACE", "F");
// "KEY 123" for a key without one. keyFromName reads either back; 0 when it is no key.
std::string_view keyName(std::uint16_t code, std::array<char, 12>& spare);
std::uint16_t keyFromName(std::string_view name);

// The keyboard's held keys (SDL's array, of bool or Uint8) into this pass's snapshot,
// each through the map; a dropped key holds nothing.
template <typename Held>
void mapSnapshot(const KeyMap& map, const Held* keys, std::size_t count, Input& in) {
    in.now = {};
    const std::size_t n = count < kScancodeCount ? count : kScancodeCount;
    for (std::size_t i = 0; i < n; ++i) {
        if (keys[i]) in.now[map[i]] = true;
    }
    in.now[0] = false;
}

// A key's event through the map.
inline void mapKeyEvent(const KeyMap& map, std::size_t code, bool down, Input& in) {
    if (code < kScancodeCount) in.keyEvent(map[code], down);
}

// Once the map has changed (another screen's keys), a key held across the change reads as
// held before, not as a new press: a key the old map dropped and the new one gives to an
// action must not act at once (hold Space in play with fire moved off it, and the shop
// would close as it opens). A key that went down since the last pass still presses.
inline void holdOverKeys(Input& in) {
    for (std::size_t i = 0; i < kScancodeCount; ++i) {
        if (in.now[i] && !in.wentDown[i]) in.before[i] = true;
    }
}
