/*
 * Keeps one table row per action and derives everything else about the player's keys from it: the
 * default bindings, the scancode map for a screen, and the check that decides whether a key may be
 * put on an action. A screen's map comes from its GameState through keyScreenOf, then from the
 * Bindings through keyMapFor. bindKey is the guarded way to change those Bindings, and a map built
 * earlier doesn't follow the change, so it has to be built again. keyName and keyFromName
 * translate between scancodes and text. Nothing here holds mutable state: callers own the
 * Bindings, the KeyMap and the text buffer.
 */
#include "core/controls.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

constexpr auto k(Key key) { return static_cast<std::uint16_t>(key); }

using KS = KeyScreen;

// clang-format off
constexpr ActionRow kActions[] = {
    {Action::Left,       "LEFT",        "key_left",        KS::Play,      Key::Left,   {k(Key::A), k(Key::Left)},       "D-PAD LEFT, STICK"},
    {Action::Right,      "RIGHT",       "key_right",       KS::Play,      Key::Right,  {k(Key::D), k(Key::Right)},      "D-PAD RIGHT, STICK"},
    {Action::Fire,       "FIRE",        "key_fire",        KS::Play,      Key::Space,  {k(Key::Space), 0},              "A, RIGHT TRIGGER"},
    {Action::Bomb,       "BOMB",        "key_bomb",        KS::Play,      Key::B,      {k(Key::B), 0},                  "B"},
    {Action::Pause,      "PAUSE",       "key_pause",       KS::Play,      Key::P,      {k(Key::P), 0},                  "START"},
    {Action::Start,      "START",       "key_start",       KS::Title,     Key::Return, {k(Key::Return), k(Key::Space)}, "START, A"},
    {Action::HighScores, "HIGH SCORES", "key_high_scores", KS::Title,     Key::H,      {k(Key::H), 0},                  "Y"},
    {Action::Back,       "BACK",        "key_back",        KS::AfterGame, Key::R,      {k(Key::R), k(Key::Return)},     "B, START"},
    {Action::Continue,   "CONTINUE",    "key_continue",    KS::AfterGame, Key::C,      {k(Key::C), 0},                  "X"},
    {Action::Item1,      "SHOP ITEM 1", "key_shop_1",      KS::Shop,      Key::Num1,   {k(Key::Num1), 0},               "X"},
    {Action::Item2,      "SHOP ITEM 2", "key_shop_2",      KS::Shop,      Key::Num2,   {k(Key::Num2), 0},               "Y"},
    {Action::Item3,      "SHOP ITEM 3", "key_shop_3",      KS::Shop,      Key::Num3,   {k(Key::Num3), 0},               "LB"},
    {Action::Item4,      "SHOP ITEM 4", "key_shop_4",      KS::Shop,      Key::Num4,   {k(Key::Num4), 0},               "RB"},
    {Action::Item5,      "SHOP ITEM 5", "key_shop_5",      KS::Shop,      Key::Num5,   {k(Key::Num5), 0},               "LEFT TRIGGER"},
    {Action::LeaveShop,  "LEAVE SHOP",  "key_leave_shop",  KS::Shop,      Key::Space,  {k(Key::Space), 0},              "A"},
};
// clang-format on
static_assert(std::size(kActions) == kActionCount, "one row per action");

// actionRow indexes the table by the action's value, so two swapped rows would hand out each
// other's label, screen and keys. Checked at compile time, such a swap stops the build.
constexpr bool rowsInActionOrder() {
    for (std::size_t i = 0; i < std::size(kActions); ++i) {
        if (kActions[i].action != static_cast<Action>(i)) return false;
    }
    return true;
}
static_assert(rowsInActionOrder(), "each row stands at its action's place");

// Keys the game reads for itself on every screen, or on the title for its added screens.
bool reserved(std::uint16_t code, KeyScreen screen) {
    constexpr Key kEverywhere[] = {Key::Escape, Key::F11, Key::M, Key::LeftAlt, Key::RightAlt};
    // 0 marks an empty slot and a code from kScancodeCount up has no entry in a KeyMap, so neither
    // can be bound.
    if (code == 0 || code >= kScancodeCount) return true;
    for (Key r : kEverywhere) {
        if (code == k(r)) return true;
    }
    constexpr std::uint16_t kReplays = 25;  // V
    return screen == KeyScreen::Title && (code == k(Key::O) || code == kReplays);
}

// The names are literals, so keyName can return them directly without using the caller's buffer.
struct Named {
    std::uint16_t code;
    std::string_view name;
};

// Scancodes are the USB keyboard usages; the names are the ones printed on the keys.
constexpr Named kNames[] = {
    {40, "RETURN"},     {41, "ESCAPE"},     {42, "BACKSPACE"},   {43, "TAB"},          {44, "SPACE"},
    {45, "MINUS"},      {46, "EQUALS"},     {47, "LEFTBRACKET"}, {48, "RIGHTBRACKET"}, {49, "BACKSLASH"},
    {51, "SEMICOLON"},  {52, "APOSTROPHE"}, {53, "GRAVE"},       {54, "COMMA"},        {55, "PERIOD"},
    {56, "SLASH"},      {57, "CAPSLOCK"},   {73, "INSERT"},      {74, "HOME"},         {75, "PAGEUP"},
    {76, "DELETE"},     {77, "END"},        {78, "PAGEDOWN"},    {79, "RIGHT"},        {80, "LEFT"},
    {81, "DOWN"},       {82, "UP"},         {84, "KP_DIVIDE"},   {85, "KP_MULTIPLY"},  {86, "KP_MINUS"},
    {87, "KP_PLUS"},    {88, "KP_ENTER"},   {98, "KP_0"},        {99, "KP_PERIOD"},    {224, "LEFTCTRL"},
    {225, "LEFTSHIFT"}, {226, "LEFTALT"},   {228, "RIGHTCTRL"},  {229, "RIGHTSHIFT"},  {230, "RIGHTALT"},
};

// Only a to z are folded. The sizes are compared first because std::equal takes no end for b and
// would read past a shorter one.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

}  // namespace

// Action::Count has no row, so it must not be passed.
const ActionRow& actionRow(Action a) { return kActions[static_cast<std::size_t>(a)]; }

Bindings defaultBindings() {
    Bindings b;
    for (const ActionRow& row : kActions) b.keys[static_cast<std::size_t>(row.action)] = row.defaults;
    return b;
}

KeyMap::KeyMap() {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = static_cast<std::uint16_t>(i);
}

KeyMap keyMapFor(const Bindings& b, KeyScreen screen) {
    // Starts from the identity map, so keys that belong to none of the screen's actions pass
    // through unchanged.
    KeyMap map;
    // All defaults are dropped before any binding is written. In a single pass, with Fire put on B
    // and Bomb moved to X, Fire's row would map B to Space and Bomb's row, coming later, would
    // then drop B again.
    for (const ActionRow& row : kActions) {
        if (row.screen != screen) continue;
        for (std::uint16_t d : row.defaults) {
            if (d != 0) map.to[d] = 0;
        }
    }
    // The rules read each default key for the action, so a key put back on its own
    // action maps to itself, and any other to the action's first rules key.
    for (const ActionRow& row : kActions) {
        if (row.screen != screen) continue;
        for (std::uint16_t code : b.keys[static_cast<std::size_t>(row.action)]) {
            if (code == 0 || code >= kScancodeCount) continue;
            // Back has the defaults R and Return, with R as its rules key: Return bound to Back
            // stays Return, while J bound to it becomes R. This is why the default bindings give
            // back the identity map.
            const bool own = std::find(row.defaults.begin(), row.defaults.end(), code) != row.defaults.end();
            map.to[code] = own ? code : k(row.rulesKey);
        }
    }
    return map;
}

KeyScreen keyScreenOf(GameState s) {
    switch (s) {
        case GameState::Title: return KeyScreen::Title;
        case GameState::Armory: return KeyScreen::Shop;
        case GameState::GameOver:
        case GameState::HighScores: return KeyScreen::AfterGame;
        case GameState::Playing:
        case GameState::BossFight: return KeyScreen::Play;
        // No row has the screen Other, so its map leaves every key as it is.
        default: return KeyScreen::Other;
    }
}

// The bindings change only when the result is Bound, and holder is written only when it is Taken.
BindResult bindKey(Bindings& b, Action a, std::uint16_t code, Action& holder) {
    const KeyScreen screen = actionRow(a).screen;
    if (reserved(code, screen)) return BindResult::Reserved;
    for (const ActionRow& row : kActions) {
        // Other screens are skipped because they may share a key, as Space serves Fire, Start and
        // LeaveShop. The action's own row is skipped so that it can be given a key it already has.
        if (row.action == a || row.screen != screen) continue;
        const ActionKeys& keys = b.keys[static_cast<std::size_t>(row.action)];
        if (std::find(keys.begin(), keys.end(), code) != keys.end()) {
            holder = row.action;
            return BindResult::Taken;
        }
    }
    // Both slots are replaced: putting Return on Start, which has Return and Space by default,
    // leaves Return alone, and Space is then dropped on the title.
    b.keys[static_cast<std::size_t>(a)] = {code, 0};
    return BindResult::Bound;
}

// The result may point into spare, so it holds only while that buffer lives and until it is
// written again. Twelve characters are enough for the longest case, "KEY " and five digits.
std::string_view keyName(std::uint16_t code, std::array<char, 12>& spare) {
    if (code >= 4 && code <= 29) {  // A..Z
        spare[0] = static_cast<char>('A' + (code - 4));
        return {spare.data(), 1};
    }
    if (code >= 30 && code <= 39) {  // 1..9, then 0
        spare[0] = code == 39 ? '0' : static_cast<char>('1' + (code - 30));
        return {spare.data(), 1};
    }
    if (code >= 58 && code <= 69) {  // F1..F12
        // The digits go in from the second character, leaving the first for the F: 58 gives F1 and
        // 69 gives F12.
        const auto [end, ec] = std::to_chars(spare.data() + 1, spare.data() + spare.size(), code - 57);
        spare[0] = 'F';
        return {spare.data(), static_cast<std::size_t>(end - spare.data())};
    }
    if (code >= 89 && code <= 97) {  // the keypad's 1..9
        constexpr std::string_view kPad = "KP_";
        std::copy(kPad.begin(), kPad.end(), spare.begin());
        spare[3] = static_cast<char>('1' + (code - 89));
        return {spare.data(), 4};
    }
    for (const Named& n : kNames) {
        if (n.code == code) return n.name;
    }
    // Reached only by codes without a name, such as 50, which becomes "KEY 50".
    constexpr std::string_view kKey = "KEY ";
    std::copy(kKey.begin(), kKey.end(), spare.begin());
    const auto [end, ec] = std::to_chars(spare.data() + kKey.size(), spare.data() + spare.size(), code);
    return {spare.data(), static_cast<std::size_t>(end - spare.data())};
}

// Searches by building each code's name, so the two functions can't drift apart. Case doesn't
// matter, but only the form keyName gives is found: "space" reads as 44, while "KEY 44" reads as
// 0.
std::uint16_t keyFromName(std::string_view name) {
    std::array<char, 12> spare{};
    for (std::uint16_t code = 1; code < kScancodeCount; ++code) {
        if (sameLetters(keyName(code, spare), name)) return code;
    }
    return 0;
}
