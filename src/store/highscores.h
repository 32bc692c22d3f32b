// The best five scores, kept in highscores.dat in the working directory.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The game's file, relative to the working directory.
inline constexpr const char* kHighScoreFile = "highscores.dat";

// The most of the file a read looks at: the values are whitespace-separated and reading
// stops at the first bad token, so a few megabytes hold any table a player or a save made;
// what lies past them is garbage, like the tail after a bad token.
inline constexpr std::size_t kHighScoreReadLimit = std::size_t{4} << 20;

// How long a save waits for the table's lock. Another game's save holds it for milliseconds;
// any reader of the file can hold it for ever, so past the wait a save goes ahead without it.
inline constexpr std::chrono::milliseconds kHighScoreLockWait{5000};

// A read keeps only the best values: the screen has room for 15 rows (y = 320 + 40 i in a
// 900-pixel window) and a save keeps five, so no other value can ever be drawn or saved.
inline constexpr std::size_t kHighScoresKept = 15;

// What a save keeps, and what the table always holds at least: the best five.
inline constexpr std::size_t kHighScoresSaved = 5;

// Reads the file's text a piece at a time, in bounded memory, with the rules of formatted int
// extraction: whitespace, an optional sign, decimal digits in 32-bit range, repeated until the
// first token that is not that. Feed it with feedHighScores, then take the table.
struct HighScoreReader {
    enum class At : std::uint8_t { Space, Sign, Digits, Stopped };
    At at = At::Space;
    bool negative = false;
    int significant = 0;         // digits of the current token after its leading zeros
    std::int64_t magnitude = 0;  // of the current token
    std::vector<int> best;       // largest first, at most kHighScoresKept
};

// Reads `bytes` on from where the last piece ended; false once reading has stopped at a bad
// token, so the rest of the file need not be read.
bool feedHighScores(HighScoreReader& reader, std::string_view bytes);

// The table after the last piece: the best values read, padded with zeros to five.
std::vector<int> finishHighScores(HighScoreReader& reader);

// The table in `bytes`; `cut` says the file went on past them, so a value they end in the
// middle of is garbage, not a value.
std::vector<int> readHighScores(std::string_view bytes, bool cut);

// The table as read now: at least five entries, largest first, at most kHighScoresKept.
// Never fails and never blocks: anything but a regular file, or a file that cannot be read,
// reads as empty. A file read before is not read again until its identity or stamp changes.
std::vector<int> loadHighScores();
std::vector<int> loadHighScores(const std::filesystem::path& file);

// The same reading of a stream.
std::vector<int> readHighScores(std::istream& in);

// The table a save of `score` makes of `table`: the best five, largest first.
std::vector<int> mergeScore(std::vector<int> table, int score);

// What a save did: written, or why not.
struct SaveResult {
    bool saved = false;
    std::string reason;  // why nothing was written, in a few words for the log
};

// Merges one score into the file, keeping the best five; the table keeps its owner, and a link
// made by this user or root leads to the table that is saved. Never throws. Writes nothing
// when the file exists but could not be read, has no write bit or may not be written by this
// user, is behind another user's link, or another game's save holds the table past a short
// wait; the result says why.
SaveResult saveHighScore(int score);
SaveResult saveHighScore(int score, const std::filesystem::path& file,
                         std::chrono::milliseconds lockWait = kHighScoreLockWait);
