// The score board the screens are drawn with, read from the saver for the screen in force.
#pragma once

#include "core/world.h"
#include "render/score_board.h"
#include "store/saver.h"

// Whether the last save failed, always; the table only for the high-score screen, the
// one that shows it, which reads it afresh each time (the file as it is now, or the
// merged table while a save runs), so no other frame touches the disk.
void readScoreBoard(ScoreBoard& board, ScoreSaver& saver, GameState shown);
