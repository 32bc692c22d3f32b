// What watching and keeping replays add to the picture, drawn over a finished frame:
// the marker on a game being watched, the list of kept replays, a one-line note.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/world.h"
#include "render/drawlist.h"
#include "render/score_board.h"

// The marker in the play field's top corner, saying too whether the watching is
// paused or running fast.
void drawReplayMarker(DrawList& out, bool paused, bool fast);

struct ReplayRow {
    std::string when;  // the date it was kept, as the player reads it
    std::int32_t score = 0;
    std::int32_t wave = 1;
    std::string problem;  // a file this game cannot play: its name and why, in place of the rest
};

// The kept replays, newest first, the chosen one marked, and the keys; `note` (may
// be empty) under them says why a choice cannot be watched.
void drawReplayList(DrawList& out, std::span<const ReplayRow> rows, std::size_t chosen, const std::string& note);

// A line under a screen's prompt: a replay saved, or why not.
void drawReplayNote(DrawList& out, const std::string& note);

// A screen of nothing but the backdrop and the panel, for the list to be drawn on.
void drawListBackdrop(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);
