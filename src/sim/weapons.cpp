#include "sim/weapons.h"

// Firing arrives with the ship-and-waves work.
void tryFire(World&, const Input&, float) {}
