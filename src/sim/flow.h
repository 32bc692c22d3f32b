// Every change of screen, each through its named function. A change takes effect
// at once, so a later step of the same frame already sees it; a lost game stops
// the frame's play there (gameEnded). The handlers, the formation and the boss
// call these at the moment the event happens; nothing else assigns the state.
//
//   from             event                                   to           function
//   (program start)  -                                       Title        makeWorld
//   Title            Return or Space                         Playing      startNewGame
//   Title            H (after Return or Space in that frame) HighScores   openHighScores
//   HighScores       R or Return                             Title        returnToTitle
//   GameOver         R or Return, no continue bought         Title        returnToTitle
//   Playing          formation lands, or the last life lost  GameOver     endGame
//   BossFight        the last life lost                      GameOver     endGame
//   Playing          wave cleared onto a multiple of 5       BossFight    enterBossFight
//   BossFight        the boss killed                         Armory       openArmory
//   Armory           a purchase, or Space                    Playing      closeArmory
//   GameOver         C with the continue's credits           BossFight    resumeLostGame
//                                                            or Playing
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

// Saves the score shown and switches to the game-over screen.
void endGame(World& w);

// The boss of the current wave enters; the dead formation stays listed.
void enterBossFight(World& w);

// The shop opens on the next wave, whose formation is built at once so it is
// ready when the shop closes.
void openArmory(World& w);

// Back into play against the formation the shop was opened on.
void closeArmory(World& w);

// Back into the game as it was lost, in the fight it was lost in.
void resumeLostGame(World& w);

// True once this frame's play has ended the game; later steps then do nothing.
inline bool gameEnded(const World& w) { return w.state == GameState::GameOver; }
