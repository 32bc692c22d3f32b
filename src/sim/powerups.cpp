#include "sim/powerups.h"

// Pickups arrive with the combat work.
void updatePowerUps(World&, float) {}
