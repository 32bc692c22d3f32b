#include "sim/flow.h"

#include <algorithm>

#include "sim/boss.h"
#include "sim/formation.h"
#include "sim/stars.h"

namespace {

// A formation that ended the game still stands on the bottom line.
bool formationLanded(const World& w) {
    return std::any_of(w.enemies.begin(), w.enemies.end(), [](const Enemy& e) { return e.alive && hasLanded(e); });
}

void openArmory(World& w) {
    w.wave += 1;
    w.state = GameState::Armory;
    spawnFormation(w.wave, w.enemies, w.rng);
}

// Every fifth wave is the boss, fought over the dead formation, which stays listed
// until the next one.
void nextWave(World& w) {
    ++w.wave;
    if (w.wave % 5 != 0) {
        spawnFormation(w.wave, w.enemies, w.rng);
        return;
    }
    w.state = GameState::BossFight;
    spawnBoss(w, w.wave);
    w.cues.record(Cue::BossStage);  // the boss's arrival sounds its alarm
}

void endGame(World& w) {
    w.outcome.finishedScore = w.score;
    w.lostIn = w.state;
    w.state = GameState::GameOver;
    w.cues.record(Cue::GameOver);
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

void applyOutcome(World& w) {
    const Outcome& o = w.outcome;
    if (o.bossDestroyed) openArmory(w);
    if (o.waveCleared) nextWave(w);
    if (o.gameLost()) endGame(w);
}

void closeArmory(World& w) { w.state = GameState::Playing; }

void resumeLostGame(World& w) {
    if (formationLanded(w)) spawnFormation(w.wave, w.enemies, w.rng);
    w.state = w.lostIn;
}
