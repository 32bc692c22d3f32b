// The starfield's motion: the 180 stars as the program creates them and their scroll.
#pragma once

#include "core/world.h"

inline constexpr int kStarCount = 180;

// Appends the 180 stars (two draws each, x first).
void createStarfield(World& w);

// Moves every star down; one past the bottom restarts at the top with a fresh x.
void scrollStars(World& w, float dt);
