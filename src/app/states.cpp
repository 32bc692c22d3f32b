#include "app/states.h"

#include "sim/armory.h"
#include "sim/bomb.h"
#include "sim/boss.h"
#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/flow.h"
#include "sim/formation.h"
#include "sim/powerups.h"
#include "sim/ship.h"
#include "sim/weapons.h"

// The menu keys act on the frame they go down, so a tap acts once and a key still
// held from the screen before does nothing here until it is pressed again. Every
// screen's handler first runs in the frame after the one that opened it, so a key
// that went down in that opening frame is already "held before" here.

namespace {

// R or Return leave the high-score and game-over screens for the title.
bool backToTitle(const Input& in) { return in.pressed(Key::R) || in.pressed(Key::Return); }

}  // namespace

// Return or Space sets a game up and starts it; H, tested after, shows the high
// scores, even over a game just set up, which then waits until the title starts
// one afresh.
void updateTitle(World& w, const Input& in) {
    if (in.pressed(Key::Return) || in.pressed(Key::Space)) startNewGame(w);
    if (in.pressed(Key::H)) openHighScores(w);
}

// Back to the title; the list itself is read afresh by the screen every frame.
void updateHighScores(World& w, const Input& in) {
    if (backToTitle(in)) returnToTitle(w);
}

// The continue is tested first; one bought this frame stands, even with R or Return
// down in the same frame, so the credits are never spent for nothing.
void updateGameOver(World& w, const Input& in) {
    if (buyContinue(w, in)) {
        resumeLostGame(w);
        return;
    }
    if (backToTitle(in)) returnToTitle(w);
}

void updateArmory(World& w, const Input& in) {
    if (runShop(w, in)) closeArmory(w);
}

void updatePlaying(World& w, const Input& in, float dt) {
    moveShip(w, in, dt);
    updateDrones(w.player, dt);
    detonateBomb(w, in);
    tryFire(w, in, dt);
    updateFormation(w, dt);
    if (w.outcome.gameLost()) return;  // a lost game plays no further step this frame
    enemyFire(w, dt);
    moveBullets(w, dt);
    resolveHits(w);
    if (w.outcome.gameLost()) return;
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
    if (w.outcome.gameLost()) return;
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
