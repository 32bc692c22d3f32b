// Enemy formations: building, swaying and sinking, firing back, and the wave advance.
#pragma once

#include <vector>

#include "core/world.h"

// An enemy whose top edge reaches the bottom line has landed and loses the game.
inline constexpr float kBottomLine = 750;
inline bool hasLanded(const Enemy& e) { return e.y >= kBottomLine; }

// Replaces the list with the formation of that wave (two draws per enemy).
void spawnFormation(int wave, std::vector<Enemy>& enemies, Rng& rng);

// Moves every living enemy; one at or below the bottom line records the loss and
// ends the pass.
void updateFormation(World& w, float dt);

// One draw per living enemy, in list order; some fire a hostile shot.
void enemyFire(World& w, float dt);

// Records a cleared wave when no enemy is alive; the frame's end brings the next
// wave, or on a multiple of 5 the boss fight.
void checkWaveClear(World& w);
