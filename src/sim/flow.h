// Every change of screen, each through its named function. The menus' handlers
// (src/app/states.cpp) call theirs as the key goes down. What play finds (a ship
// lost, a formation landed, a wave cleared, a boss destroyed) the rules record in
// the World's outcome, and applyOutcome makes the changes at the frame's end;
// no rule calls a change of screen. Nothing else assigns the state.
//
//   from             event                                   to           function
//   (program start)  -                                       Title        makeWorld
//   Title            Return or Space                         Playing      startNewGame
//   Title            H (after Return or Space in that frame) HighScores   openHighScores
//   HighScores       R or Return                             Title        returnToTitle
//   GameOver         R or Return, no continue bought         Title        returnToTitle
//   Playing          formation lands, or the last life lost  GameOver     applyOutcome
//   BossFight        the last life lost                      GameOver     applyOutcome
//   Playing          wave cleared onto a multiple of 5       BossFight    applyOutcome
//   BossFight        the boss destroyed                      Armory       applyOutcome
//   Armory           a purchase, or Space                    Playing      closeArmory
//   GameOver         C with the continue's credits           where the    resumeLostGame
//                                                            game was lost
#pragma once

#include "core/world.h"

// The World as the program starts it: start-up values, the generator seeded and
// the 180-star backdrop drawn from it.
World makeWorld(unsigned seed = 1);

// The reset when the title screen starts a game: fresh player, score 0, wave 1,
// lists emptied, formation of wave 1. Frame-level timers, combo and stars carry over.
void startNewGame(World& w);

// Shows the high-score table; the screen reads the file itself.
void openHighScores(World& w);

// Back to the title, leaving the World as it stands until a new game resets it.
void returnToTitle(World& w);

// Applies what this frame's play recorded, in this order: a destroyed boss opens
// the shop on the next wave (its formation built at once, ready when the shop
// closes); a cleared wave brings the next formation, or on a multiple of 5 the
// boss over the dead one; then a lost game ends, its score left as the frame's
// finished score, remembering where it stood. So a boss destroyed in the frame
// that lost the last life keeps its kill and reward, and the continue opens the
// shop the kill earned.
void applyOutcome(World& w);

// Back into play against the formation the shop was opened on.
void closeArmory(World& w);

// Back into the game as it was lost, where it was lost: a landed formation is
// rebuilt, or the paid continue would end again in its first frame; a fight goes on
// against its boss as it stood.
void resumeLostGame(World& w);
