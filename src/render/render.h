// The one render pass of a frame: reads the World and the score board, writes a draw list.
#pragma once

#include "core/world.h"
#include "render/drawlist.h"
#include "render/score_board.h"

// What a state shows between the particles and the status panel: the play field or
// one of the menu screens. Each state's is in the table of states (app/states.h).
using Screen = void (*)(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);

// Clears `out` and fills it with the whole frame: backdrop, particles, the screen of
// the state in force, status panel.
void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen);
