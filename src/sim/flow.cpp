#include "sim/flow.h"

#include <algorithm>

#include "sim/boss.h"
#include "sim/formation.h"
#include "sim/stars.h"
#include "store/highscores.h"

namespace {

bool livingBoss(const World& w) {
    return std::any_of(w.bosses.begin(), w.bosses.end(), [](const Boss& b) { return b.alive; });
}

// A formation that ended the game still stands on the bottom line.
bool formationLanded(const World& w) {
    return std::any_of(w.enemies.begin(), w.enemies.end(), [](const Enemy& e) { return e.alive && hasLanded(e); });
}

}  // namespace

World makeWorld(unsigned seed) {
    World w;
    w.rng = Rng::seeded(seed);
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
    spawnFormation(1, w.enemies, w.rng);
    w.cues.record(Cue::MenuConfirm);
}

// The menus' changes of screen click as they happen.
void openHighScores(World& w) {
    w.state = GameState::HighScores;
    w.cues.record(Cue::MenuConfirm);
}

void returnToTitle(World& w) {
    w.state = GameState::Title;
    w.cues.record(Cue::MenuConfirm);
}

void endGame(World& w) {
    saveHighScore(w.score);
    w.state = GameState::GameOver;
    w.cues.record(Cue::GameOver);
}

void enterBossFight(World& w) {
    w.state = GameState::BossFight;
    spawnBoss(w, w.wave);
    w.cues.record(Cue::BossStage);  // the boss's arrival sounds its alarm
}

void openArmory(World& w) {
    w.wave += 1;
    w.state = GameState::Armory;
    spawnFormation(w.wave, w.enemies, w.rng);
}

void closeArmory(World& w) { w.state = GameState::Playing; }

// A landed formation is rebuilt, or the paid continue would end again in its first
// frame; a living boss is fought on, or it would hang on screen, frozen and out of
// reach of every shot.
void resumeLostGame(World& w) {
    if (formationLanded(w)) spawnFormation(w.wave, w.enemies, w.rng);
    w.state = livingBoss(w) ? GameState::BossFight : GameState::Playing;
}
