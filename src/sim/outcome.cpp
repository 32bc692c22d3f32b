/*
 * Stores the final score, then sets the state gameEnded tests.
 */
#include "sim/outcome.h"

#include "store/highscores.h"

void endGame(World& w) {
    saveHighScore(w.score);
    w.state = GameState::GameOver;
}
