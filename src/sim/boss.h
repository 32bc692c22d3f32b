// The boss of every fifth wave: its spawn and hit points, stages, rings of shots,
// motion and hits.
#pragma once

#include "core/world.h"

// Appends one boss for that wave; the list is not emptied first.
void spawnBoss(World& w, int wave);

void updateBoss(World& w, float dt);
void moveBossFightBullets(World& w, float dt);
void resolveBossHits(World& w);
