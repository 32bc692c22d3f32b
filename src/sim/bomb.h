// The smart bomb: clears hostile fire and wipes the formation or hurts the boss.
#pragma once

#include "app/input.h"
#include "app/world.h"

void detonateBomb(World& w, const Input& in);
