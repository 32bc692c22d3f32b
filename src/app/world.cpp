/*
 * Builds a world with its starfield; a new game resets that world in place, keeping the stars.
 */
#include "app/world.h"

#include <algorithm>

#include "render/backdrop.h"
#include "sim/formation.h"

World makeWorld() {
    World w;
    createStarfield(w);
    return w;
}

void boostPower(Player& p) { p.powerLevel = std::min(p.powerLevel + 1, kMaxPowerLevel); }

void startNewGame(World& w) {
    w.player = Player{};
    w.state = GameState::Playing;
    w.score = 0;
    w.wave = 1;
    w.bullets.clear();
    w.enemies.clear();
    w.bosses.clear();
    w.powerUps.clear();
    w.particles.clear();
    w.texts.clear();
    // The literal 1 must match w.wave set above.
    spawnFormation(1, w.enemies);
}
