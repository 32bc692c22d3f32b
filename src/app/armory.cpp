#include "app/armory.h"

// The shop and the continue arrive with the game-flow work.
void updateArmory(World&, const Input&) {}
bool tryContinue(World&, const Input&) { return false; }
