#include "sim/ship.h"

// Steering and the orbit arrive with the ship-and-waves work.
void moveShip(World&, const Input&, float) {}
void updateDrones(Player&, float) {}
