// What a frame's rules found that changes the course of the game. The rules
// record it as it happens; one function applies it at the end of the frame
// (applyOutcome in sim/flow.h), in a fixed order, so two findings of one frame
// cannot each half happen.
#pragma once

#include <optional>

struct Outcome {
    bool shipLost = false;         // the last life went
    bool formationLanded = false;  // an enemy reached the bottom line
    bool waveCleared = false;      // the formation has no living enemy left
    bool bossDestroyed = false;    // the boss's kill has been paid
    // Set where the frame ended a game: the score for the table, which the program
    // hands to the store after the frame (the rules never touch the disk).
    std::optional<int> finishedScore;

    // A lost game ends the frame's play: no later step or bullet counts.
    bool gameLost() const { return shipLost || formationLanded; }
};
