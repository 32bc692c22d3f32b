// The best five scores, kept in highscores.dat in the working directory.
#pragma once

#include <vector>

// The table as read now: at least five entries, largest first. Never fails.
std::vector<int> loadHighScores();

// Merges one score into the file, keeping the best five. Never fails.
void saveHighScore(int score);
