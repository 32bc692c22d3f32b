#include "app/states.h"

#include <cstddef>
#include <iterator>

#include "render/screens.h"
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
    // Without these the fight's spent shots, particles and floating texts would pile up.
    updatePowerUps(w, dt);
    updateEffects(w, dt);
    sweepDead(w);
}

namespace {

// The menus' handlers take no time: their keys act on the frame they go down.
template <void (*menu)(World&, const Input&)>
void untimed(World& w, const Input& in, float) {
    menu(w, in);
}

// Screens that show nothing of the high-score table.
template <void (*draw)(DrawList&, const World&, float, float)>
void scoreless(DrawList& out, const World& w, const ScoreBoard&, float shakeX, float shakeY) {
    draw(out, w, shakeX, shakeY);
}

using GS = GameState;

// clang-format off
constexpr StateRow kStates[] = {
    {GS::Title,      untimed<updateTitle>,      scoreless<drawTitleScreen>,  Tune::Title, false},
    {GS::Playing,    updatePlaying,             drawField,                   Tune::Play,  true},
    {GS::Armory,     untimed<updateArmory>,     scoreless<drawArmoryScreen>, Tune::Play,  false},
    {GS::BossFight,  updateBossFight,           drawField,                   Tune::Play,  true},
    {GS::GameOver,   untimed<updateGameOver>,   drawGameOverScreen,          Tune::None,  false},
    {GS::HighScores, untimed<updateHighScores>, drawHighScoresScreen,        Tune::Title, false},
};
// clang-format on
static_assert(std::size(kStates) == kGameStateCount, "one row per GameState");

constexpr bool rowsInStateOrder() {
    for (std::size_t i = 0; i < std::size(kStates); ++i) {
        if (kStates[i].state != static_cast<GameState>(i)) return false;
    }
    return true;
}
static_assert(rowsInStateOrder(), "each row stands at its state's place");

}  // namespace

const StateRow& stateRow(GameState s) { return kStates[static_cast<std::size_t>(s)]; }

void runStateHandler(World& w, const Input& in, float dt) { stateRow(w.state).update(w, in, dt); }
