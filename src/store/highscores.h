// The best five scores, kept in highscores.dat in the working directory.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

// The game's file, relative to the working directory.
inline constexpr const char* kHighScoreFile = "highscores.dat";

// The table as read now: at least five entries, largest first. Never fails.
std::vector<int> loadHighScores();
std::vector<int> loadHighScores(const std::filesystem::path& file);

// Reads ints up to the first token that does not read as one, pads with zeros to five
// and sorts largest first. The file readers come through here; so does the fuzzer.
std::vector<int> readHighScores(std::istream& in);

// Merges one score into the file, keeping the best five. Never fails.
void saveHighScore(int score);
void saveHighScore(int score, const std::filesystem::path& file);
