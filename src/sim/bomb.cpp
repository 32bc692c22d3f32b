#include "sim/bomb.h"

#include "sim/effects.h"

namespace {

constexpr int kWipePoints = 300;  // per enemy, times the combo
constexpr int kWipeCredits = 60;  // per enemy
constexpr float kBossDamage = 300;

// Every living enemy goes, each paying the combo as it stood when the bomb went off.
// None of a bullet kill's payout runs: no particles, no drop, no combo rise.
void wipeFormation(World& w) {
    const int points = w.combo * kWipePoints;
    for (Enemy& e : w.enemies) {
        if (!e.alive) continue;
        e.alive = false;
        w.score += points;
        w.player.credits += kWipeCredits;
        pushText(w, TextKind::BombWipe, "BOMB WIPED!", e.x, e.y);
    }
}

// Every living boss loses 300 hp; one driven to 0 or below dies to the next shot that hits it.
void hurtBosses(World& w) {
    for (Boss& b : w.bosses) {
        if (!b.alive) continue;
        b.hp -= kBossDamage;
        pushText(w, TextKind::BombOnBoss, "ULTIMATE BOMB -300", b.x + 0.5f * b.w, b.y);
    }
}

}  // namespace

void detonateBomb(World& w, const Input& in) {
    // One bomb per press of B: a tap spans many frames.
    if (!in.pressed(Key::B) || w.player.bombs <= 0) return;
    w.player.bombs -= 1;
    w.cues.record(Cue::Bomb);
    w.shakeTimer = 0.9f;
    w.hitStopTimer = 0.25f;
    for (Bullet& b : w.bullets)
        if (b.hostile) b.active = false;
    if (w.state == GameState::Playing)
        wipeFormation(w);
    else if (w.state == GameState::BossFight)
        hurtBosses(w);
}
