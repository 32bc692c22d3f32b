// Bullet motion and hits in formation play: the ship's losses, kills and their payouts.
#pragma once

#include "app/world.h"

struct Rect {
    float x, y, w, h;
};

// The one collision test; rectangles that only touch do not overlap.
bool rectsOverlap(const Rect& a, const Rect& b);

void moveBullets(World& w, float dt);
void resolveHits(World& w);
