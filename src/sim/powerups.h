// Falling power-ups and what collecting each kind gives.
#pragma once

#include "core/world.h"

// Raises weapon power by one, up to its cap; the shop and the power-boost power-up share it.
void boostPower(Player& p);

void updatePowerUps(World& w, float dt);
