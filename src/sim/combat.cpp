#include "sim/combat.h"

bool rectsOverlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

// Bullet motion and hits arrive with the combat work.
void moveBullets(World&, float) {}
void resolveHits(World&) {}
