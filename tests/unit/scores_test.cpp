// The score board the app gives the screens: the high-score screen's table read afresh
// from the saver for each of its frames, no other screen reading the disk, and a failed
// save on the board whatever the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scores.h"
#include "file_text.h"
#include "temp_workdir.h"

namespace {

using Table = std::vector<int>;

struct ScoreBoardRead : InTempDir {};

TEST_F(ScoreBoardRead, TheHighScoreScreenShowsTheFileAsItIsAtEachFrame) {
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Inline);
    ScoreBoard board;
    Table previous;
    for (const char* contents : {"700\n300\n", "9\n8\n7\n", ""}) {
        writeFile(kHighScoreFile, contents);
        const Table file = loadHighScores();
        ASSERT_NE(file, previous) << "each frame's file must read differently";
        readScoreBoard(board, saver, GameState::HighScores);
        EXPECT_EQ(board.table, file) << "file: " << contents;
        previous = file;
    }
    std::filesystem::remove(kHighScoreFile);
    readScoreBoard(board, saver, GameState::HighScores);
    EXPECT_EQ(board.table, loadHighScores()) << "no file";
}

// A board filled for any other screen keeps the table it had: those frames never read it.
TEST_F(ScoreBoardRead, NoOtherScreenReadsTheTable) {
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Inline);
    writeFile(kHighScoreFile, "700\n");
    for (GameState s :
         {GameState::Title, GameState::Playing, GameState::Armory, GameState::BossFight, GameState::GameOver}) {
        ScoreBoard board{{1, 2, 3}, false};
        readScoreBoard(board, saver, s);
        EXPECT_EQ(board.table, (Table{1, 2, 3})) << static_cast<int>(s);
    }
}

// The note follows the last save on every screen: set by one that failed, cleared by the
// next that worked.
TEST_F(ScoreBoardRead, TheBoardSaysWhetherTheLastSaveFailed) {
    bool diskWorks = false;
    ScoreSaver saver(kHighScoreFile, ScoreSaver::Runs::Inline, [&diskWorks](int score, const std::filesystem::path& f) {
        return diskWorks ? saveHighScore(score, f) : SaveResult{false, "the test's disk is full"};
    });
    ScoreBoard board;
    readScoreBoard(board, saver, GameState::GameOver);
    EXPECT_FALSE(board.lastSaveFailed) << "before any save";
    for (const bool works : {false, true, false}) {
        diskWorks = works;
        saver.save(500);
        for (GameState s : {GameState::GameOver, GameState::Title, GameState::HighScores}) {
            readScoreBoard(board, saver, s);
            EXPECT_EQ(board.lastSaveFailed, !works)
                << (works ? "saved" : "not saved") << ", state " << static_cast<int>(s);
        }
    }
}

}  // namespace
