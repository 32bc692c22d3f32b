// The one render pass of a frame: reads the World, writes a draw list.
#pragma once

#include "core/world.h"
#include "render/drawlist.h"

// Clears `out` and fills it with the whole frame for the state in force.
void renderFrame(DrawList& out, const World& w, float shakeX, float shakeY);
