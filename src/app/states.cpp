#include "app/states.h"

#include "app/armory.h"
#include "sim/bomb.h"
#include "sim/boss.h"
#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/formation.h"
#include "sim/outcome.h"
#include "sim/powerups.h"
#include "sim/ship.h"
#include "sim/weapons.h"

// The menu handlers arrive with the game-flow work.
void updateTitle(World&, const Input&) {}
void updateHighScores(World&, const Input&) {}
void updateGameOver(World&, const Input&) {}

void updatePlaying(World& w, const Input& in, float dt) {
    moveShip(w, in, dt);
    updateDrones(w.player, dt);
    detonateBomb(w, in);
    tryFire(w, in, dt);
    updateFormation(w, dt);
    if (gameEnded(w)) return;  // a lost game plays no further step this frame
    enemyFire(w, dt);
    moveBullets(w, dt);
    resolveHits(w);
    if (gameEnded(w)) return;
    updatePowerUps(w, dt);
    checkWaveClear(w);
    updateEffects(w, dt);
    sweepDead(w);
}

void updateBossFight(World& w, const Input& in, float dt) {
    moveShip(w, in, dt);
    updateDrones(w.player, dt);
    detonateBomb(w, in);
    tryFire(w, in, dt);
    updateBoss(w, dt);
    moveBossFightBullets(w, dt);
    resolveBossHits(w);
    if (gameEnded(w)) return;
    // Without these the fight's spent shots, sparks and popups would pile up.
    updatePowerUps(w, dt);
    updateEffects(w, dt);
    sweepDead(w);
}

void runStateHandler(World& w, const Input& in, float dt) {
    switch (w.state) {
        case GameState::Title: updateTitle(w, in); break;
        case GameState::HighScores: updateHighScores(w, in); break;
        case GameState::GameOver: updateGameOver(w, in); break;
        case GameState::Armory: updateArmory(w, in); break;
        case GameState::BossFight: updateBossFight(w, in, dt); break;
        case GameState::Playing: updatePlaying(w, in, dt); break;
    }
}
