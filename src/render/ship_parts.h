// The ship's parts and colours: one table that the play field, the desktop icon and
// the window icon all draw from, so the three pictures cannot drift apart.
#pragma once

#include "core/colour.h"
#include "core/geometry.h"

enum class PartKind { Halo, Flame, Solid };

// One part of the ship. Its rectangle follows the ship's (X, Y, W, H):
// (X + kx·W + dx, Y + ky·H + dy, kw·W + dw, kh·H + dh), so the right-hand parts keep
// their distance from the right edge and the flames hang below the bottom one.
struct ShipPart {
    PartKind kind;
    Colour colour;  // a flame's alpha is replaced by the flicker
    float kx, dx, ky, dy, kw, dw, kh, dh;
};

// The columns are the terms of the formula above, so they stay aligned.
// clang-format off
inline constexpr ShipPart kShipParts[] = {
    //                                     kx   dx  ky  dy  kw  dw  kh  dh
    {PartKind::Halo, {40, 190, 255, 140},   0,  -8,  0, -8,  1, 16,  1, 16},  // shield halo
    {PartKind::Flame, {255, 140, 40, 255},  0,  10,  1,  0,  0,  6,  0, 10},  // left flame
    {PartKind::Flame, {255, 140, 40, 255},  1, -16,  1,  0,  0,  6,  0, 10},  // right flame
    {PartKind::Solid, {70, 130, 180, 255},  0,   0,  0, 14,  0, 14,  0, 18},  // left wing
    {PartKind::Solid, {70, 130, 180, 255},  1, -14,  0, 14,  0, 14,  0, 18},  // right wing
    {PartKind::Solid, {0, 220, 255, 255},   0,  18,  0,  4,  0, 12,  1, -4},  // body
    {PartKind::Solid, {220, 240, 255, 255}, 0,  20,  0, 10,  0,  8,  0, 12},  // cockpit
    {PartKind::Solid, {255, 255, 100, 255}, 0,   6,  0,  6,  0,  3,  0, 10},  // left gun tip
    {PartKind::Solid, {255, 255, 100, 255}, 1,  -9,  0,  6,  0,  3,  0, 10},  // right gun tip
};
// clang-format on

// The part's rectangle for a ship whose own rectangle is `ship`.
constexpr Rect shipPartRect(const ShipPart& part, const Rect& ship) {
    return {ship.x + part.kx * ship.w + part.dx, ship.y + part.ky * ship.h + part.dy, part.kw * ship.w + part.dw,
            part.kh * ship.h + part.dh};
}
