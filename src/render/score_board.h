// What the screens show of the high-score table: a plain value the app fills from the
// store before drawing, so the render pass reads no file.
#pragma once

#include <vector>

struct ScoreBoard {
    std::vector<int> table;       // the scores to show, in any order and any number
    bool lastSaveFailed = false;  // the last finished game's score could not be stored
};
