// The ship as a desktop and window icon: the play field's ship without a shield,
// flames at full strength, centred on a square canvas and drawn into RGBA pixels
// without any media library, so the build can make the icon files and the window
// can show the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "core/colour.h"
#include "core/geometry.h"

// The canvas side in ship pixels: at 64 px one icon pixel is one pixel of the game.
inline constexpr float kIconCanvas = 64;

struct IconRect {
    Rect rect;  // in canvas units, origin top-left
    Colour colour;
};

// The ship's visible parts in drawing order, placed on the canvas.
std::vector<IconRect> shipIconRects();

// A size × size picture of the icon: straight (not premultiplied) RGBA, row by row.
// Each rectangle covers a pixel by the exact share of its area, so every size is
// the same picture, only finer.
std::vector<std::uint8_t> rasteriseShipIcon(int size);
