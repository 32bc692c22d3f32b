// The words over a paused game's frozen play field.
#pragma once

#include "render/drawlist.h"

// Appends the overlay to a finished frame: a dark band across the play field's
// middle, "PAUSED" and the way back into the game.
void drawPauseOverlay(DrawList& out);
