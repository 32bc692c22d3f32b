#include "store/highscores.h"

// The file arrives with the screens-and-scores work; until then the table is empty.
std::vector<int> loadHighScores() { return std::vector<int>(5, 0); }
void saveHighScore(int) {}
