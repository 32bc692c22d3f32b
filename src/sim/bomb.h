// The smart bomb: clears hostile fire and wipes the formation or hurts the boss.
#pragma once

#include "core/input.h"
#include "core/world.h"

void detonateBomb(World& w, const Input& in);
