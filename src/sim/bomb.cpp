#include "sim/bomb.h"

// The smart bomb arrives with the combat work.
void detonateBomb(World&, const Input&) {}
