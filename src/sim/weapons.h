// The ship's guns: cooldown, main-gun volleys by weapon class, drone shots.
#pragma once

#include "core/input.h"
#include "core/world.h"

// Counts the cooldown down and, with Space held and the cooldown spent, appends a volley.
void tryFire(World& w, const Input& in, float dt);
