// The play field of the two play states, and the particles every state shows.
#pragma once

#include "core/world.h"
#include "render/drawlist.h"

// Particles in list order, each faded by the share of its life it has left.
void drawParticles(DrawList& out, const World& w, float shakeX, float shakeY);

// Power-ups, bullets, enemies, the boss and its bar, drones, the ship and floating texts, in
// that order so that each covers the ones before it.
void drawWorld(DrawList& out, const World& w, float shakeX, float shakeY);

// The ship's parts, or nothing at all in a hidden frame of its invulnerability blink.
void drawShip(DrawList& out, const World& w, float shakeX, float shakeY);
