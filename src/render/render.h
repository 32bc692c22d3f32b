// The one render pass of a frame: reads the World and the score board, writes a draw list.
#pragma once

#include "core/world.h"
#include "render/drawlist.h"
#include "render/score_board.h"
#include "render/view.h"

// What a state shows between the particles and the status panel: the play field or
// one of the menu screens. Each state's is in the table of states (app/states.h).
using Screen = void (*)(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);

// Clears `out` and fills it with the whole frame: backdrop, particles, the screen of
// the state in force, status panel.
void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen);

// The same as the player has asked to see it (palette, blink, the sound-off note); the
// default view draws exactly what renderFrame does.
void renderFrame(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY, Screen screen,
                 const View& view);

// The play states' screen: the field and everything on it.
void drawField(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);

// Where the sound-off note goes: in the status panel in play, in a corner on the menus.
bool playShowsPanelNote(GameState s);
