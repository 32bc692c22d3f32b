// Every text of the game but the popups: the four menu screens and the status panel.
#pragma once

#include <vector>

#include "core/world.h"
#include "render/drawlist.h"

// The fixed screen of Title, HighScores, Armory or GameOver; nothing in the play
// states. The high-score screen reads the file afresh each time it is drawn.
void drawScreen(DrawList& out, const World& w);

// The high-score screen for a table already read: its best five, one line each.
void drawHighScores(DrawList& out, const std::vector<int>& scores);

// The panel right of the divider, drawn last in every state; it never shakes.
void drawStatusPanel(DrawList& out, const World& w);
