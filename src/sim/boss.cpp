#include "sim/boss.h"

// The boss fight arrives with the combat work.
void updateBoss(World&, float) {}
void moveBossFightBullets(World&, float) {}
void resolveBossHits(World&) {}
