// How a game ends: the losing event saves the score once and stops the frame's play.
#pragma once

#include "app/world.h"

// Saves the score shown and switches to the game-over screen.
void endGame(World& w);

// True once this frame's play has ended the game; later steps then do nothing.
inline bool gameEnded(const World& w) { return w.state == GameState::GameOver; }
