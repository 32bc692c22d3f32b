/*
 * Copies the saver's state into the board; on other screens the board's old table stays.
 */
#include "app/scores.h"

void readScoreBoard(ScoreBoard& board, ScoreSaver& saver, GameState shown) {
    board.lastSaveFailed = saver.lastSaveFailed();
    if (shown == GameState::HighScores) board.table = saver.table();
}
