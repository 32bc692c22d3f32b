// Every text of the game but the floating texts: the four menu screens and the status panel.
#pragma once

#include <vector>

#include "core/world.h"
#include "render/drawlist.h"
#include "render/score_board.h"

// The fixed screens of the four menu states; menus do not shake. The two that show the
// score board are shaped as every state's screen is (render.h); the table of states
// gives the other two the board they do not read.
void drawTitleScreen(DrawList& out, const World& w, float shakeX, float shakeY);
void drawHighScoresScreen(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);
void drawArmoryScreen(DrawList& out, const World& w, float shakeX, float shakeY);
void drawGameOverScreen(DrawList& out, const World& w, const ScoreBoard& scores, float shakeX, float shakeY);

// The game-over screen; a note under the prompt when the lost game's score could not be
// stored, and nothing more when it was.
void drawGameOver(DrawList& out, int credits, bool scoreNotSaved);

// The high-score screen for a table already read: its best five, one line each.
void drawHighScores(DrawList& out, const std::vector<int>& scores);

// The panel right of the divider, drawn last in every state; it never shakes.
void drawStatusPanel(DrawList& out, const World& w);
