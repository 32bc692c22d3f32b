// The play field of the two play states, and the particles every state shows.
#pragma once

#include "core/world.h"
#include "render/drawlist.h"
#include "render/view.h"

// Particles in list order, each faded by the share of its life it has left.
void drawParticles(DrawList& out, const World& w, float shakeX, float shakeY);

// Power-ups, bullets, enemies, the boss and its bar, drones, the ship and floating texts, in
// that order so that each covers the ones before it.
void drawWorld(DrawList& out, const World& w, float shakeX, float shakeY);

// The ship's parts, or nothing at all in a hidden frame of its invulnerability blink.
void drawShip(DrawList& out, const World& w, float shakeX, float shakeY);

// The same as the player has asked to see it: the palette, and the blink's hidden frames
// dimmed or not. With the default view, exactly drawWorld and drawShip.
void drawWorldViewed(DrawList& out, const World& w, float shakeX, float shakeY, const View& view);
void drawShipViewed(DrawList& out, const World& w, float shakeX, float shakeY, HitBlink blink);
