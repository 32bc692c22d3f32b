// The state machine: what differs from one GameState to the next is one row of
// a table, named by the state: the handler that runs its frames, the screen that
// draws it, its tune and whether it pauses. The rules each handler runs are in
// src/sim/; the changes of screen are in sim/flow.h, the menus' called here as
// their keys go down, play's applied at the frame's end.
#pragma once

#include "audio/music.h"
#include "core/input.h"
#include "core/world.h"
#include "render/render.h"

struct StateRow {
    GameState state;  // the row's name; rows stand in GameState order
    void (*update)(World& w, const Input& in, float dt);
    Screen screen;
    Tune tune;      // the title's on the menus, the play tune through the fight and
                    // the shop, none over a lost game, whose own cue says it all
    bool pausable;  // only play pauses; the menus wait for a key anyway
};

const StateRow& stateRow(GameState s);

void updateTitle(World& w, const Input& in);
void updateHighScores(World& w, const Input& in);
void updateGameOver(World& w, const Input& in);
void updateArmory(World& w, const Input& in);
void updatePlaying(World& w, const Input& in, float dt);
void updateBossFight(World& w, const Input& in, float dt);

// Runs exactly the handler of the state in force; a transition it makes shows
// its own handler from the next frame on.
void runStateHandler(World& w, const Input& in, float dt);
