// How the player has asked the game to be shown: never what happens, only how it is
// drawn. The default view draws every frame exactly as the rules do.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour.h"

// The colours of what moves in the play field.
struct FieldPalette {
    Colour powerUp;
    Colour hostileShot;
    Colour shipShot;  // the ship's and the drones' alike
    Colour boss;
    Colour drone;
    std::array<Colour, 4> enemies;  // by type, 1 to 4
};

// The rules' colours.
inline constexpr FieldPalette kRulesPalette{
    {40, 255, 140, 255},  {255, 60, 90, 255},
    {255, 240, 60, 255},  {220, 40, 250, 255},
    {100, 200, 255, 255}, {{{50, 210, 255, 255}, {255, 255, 50, 255}, {255, 100, 50, 255}, {200, 50, 255, 255}}},
};

// A set for players who cannot tell red from green: what hurts (enemy fire, the enemies, the
// boss) is told from what is the player's (its shots, drones, pick-ups) by lightness and the
// blue-yellow axis, which red-green colour blindness leaves intact. The pairs and their
// distances are checked in the palette's test.
inline constexpr FieldPalette kColourSafePalette{
    {150, 255, 230, 255},  // mint
    {255, 60, 90, 255},    // the rules' red
    {60, 120, 255, 255},   // blue
    {255, 200, 0, 255},    // gold
    {100, 150, 255, 255},  // light blue
    {{{255, 150, 0, 255}, {255, 255, 50, 255}, {255, 100, 50, 255}, {200, 30, 30, 255}}},
};

enum class PaletteChoice : std::uint8_t { Rules, ColourSafe };
enum class HitBlink : std::uint8_t { Hide, Dim };  // the ship's hidden blink frames: gone, or dimmed

struct View {
    PaletteChoice palette = PaletteChoice::Rules;
    HitBlink blink = HitBlink::Hide;
    bool soundOff = false;  // says so on screen: in the status panel in play, in a corner elsewhere
};

inline const FieldPalette& paletteOf(PaletteChoice p) {
    return p == PaletteChoice::ColourSafe ? kColourSafePalette : kRulesPalette;
}
