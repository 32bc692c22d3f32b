// How the World starts and how a game ends: the losing event saves the score once
// and stops the frame's play.
#pragma once

#include "core/world.h"

// The World as the program starts it: start-up values and the 180-star backdrop.
World makeWorld();

// The reset when the title screen starts a game: fresh player, score 0, wave 1,
// lists emptied, formation of wave 1. Frame-level timers, combo and stars carry over.
void startNewGame(World& w);

// Saves the score shown and switches to the game-over screen.
void endGame(World& w);

// True once this frame's play has ended the game; later steps then do nothing.
inline bool gameEnded(const World& w) { return w.state == GameState::GameOver; }
