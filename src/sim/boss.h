// The boss of every fifth wave: its stages, rings of shots, motion and hits.
#pragma once

#include "app/world.h"

void updateBoss(World& w, float dt);
void moveBossFightBullets(World& w, float dt);
void resolveBossHits(World& w);
