// Which tune each screen plays: the title's on the menus, the play tune through
// the fight and the shop, and none over a lost game, whose own cue says it all.
#pragma once

#include "audio/music.h"
#include "core/world.h"

Tune tuneFor(GameState s);
