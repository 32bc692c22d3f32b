// The state machine: one handler per GameState, chosen once per frame. The rules
// each handler runs are in src/sim/; the changes of screen are in sim/flow.h, the
// menus' called here as their keys go down, play's applied at the frame's end.
#pragma once

#include "core/input.h"
#include "core/world.h"

void updateTitle(World& w, const Input& in);
void updateHighScores(World& w, const Input& in);
void updateGameOver(World& w, const Input& in);
void updateArmory(World& w, const Input& in);
void updatePlaying(World& w, const Input& in, float dt);
void updateBossFight(World& w, const Input& in, float dt);

// Runs exactly the handler of the state in force; a transition it makes shows
// its own handler from the next frame on.
void runStateHandler(World& w, const Input& in, float dt);
