// Ship steering, invulnerability countdown and the drone orbit.
#pragma once

#include "core/input.h"
#include "core/world.h"

// Each thruster level beyond the first adds this to the ship's speed, and the shop's
// thruster raises the base speed by as much again.
inline constexpr float kThrusterStep = 60;

// Counts down invulnerability, applies left then right, clamps to the play field.
void moveShip(World& w, const Input& in, float dt);

// Advances every drone's orbit and recomputes its offsets from the angle alone.
void updateDrones(Player& p, float dt);
