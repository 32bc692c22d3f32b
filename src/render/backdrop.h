// The three-layer parallax starfield behind everything, and the divider. The stars
// are made and moved in sim/stars.h; this only draws them.
#pragma once

#include "core/geometry.h"
#include "core/world.h"
#include "render/drawlist.h"

// Clears the frame, fills the divider and draws the stars, nearer layers shaken more.
void drawBackdrop(DrawList& out, const World& w, float shakeX, float shakeY);
