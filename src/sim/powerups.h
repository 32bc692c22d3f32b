// Falling pickups and what collecting each kind gives.
#pragma once

#include "app/world.h"

void updatePowerUps(World& w, float dt);
