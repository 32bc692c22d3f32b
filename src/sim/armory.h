// Where credits are spent: the shop after each boss and the paid continue.
#pragma once

#include "core/input.h"
#include "core/world.h"

// The shop screen: every offer whose key went down this frame is bought, in
// order 1 to 5, while the credits last; a purchase or Space closes the shop.
void updateArmory(World& w, const Input& in);

// The continue branch of the game-over screen; true when a continue was bought.
// It picks the lost game back up where it stood, in the fight it was lost in.
bool tryContinue(World& w, const Input& in);
