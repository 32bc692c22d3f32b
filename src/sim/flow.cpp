#include "sim/flow.h"

#include "sim/formation.h"
#include "sim/stars.h"
#include "store/highscores.h"

World makeWorld() {
    World w;
    createStarfield(w);
    return w;
}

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
    spawnFormation(1, w.enemies);
}

void endGame(World& w) {
    saveHighScore(w.score);
    w.state = GameState::GameOver;
}
