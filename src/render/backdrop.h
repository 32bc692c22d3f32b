// The three-layer parallax starfield behind everything, and the divider.
#pragma once

#include "app/geometry.h"
#include "app/world.h"
#include "render/drawlist.h"

inline constexpr int kStarCount = 180;

// Appends the 180 stars (two rand() draws each, x first).
void createStarfield(World& w);

// Moves every star down; one past the bottom restarts at the top with a fresh x.
void scrollStars(World& w, float dt);

// Clears the frame, fills the divider and draws the stars, nearer layers shaken more.
void drawBackdrop(DrawList& out, const World& w, float shakeX, float shakeY);
