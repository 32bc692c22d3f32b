// Where credits are spent: the shop after each boss and the paid continue.
#pragma once

#include "app/input.h"
#include "app/world.h"

void updateArmory(World& w, const Input& in);

// The continue branch of the game-over screen; true when a continue was bought.
bool tryContinue(World& w, const Input& in);
