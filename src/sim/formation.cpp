#include "sim/formation.h"

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/trig.h"
#include "sim/combat.h"

namespace {

struct RowKind {
    int type;
    float baseHp;
};

// The top row hardens from wave 3; row 1 is the yellow line; rows 2-4 the heavies.
RowKind rowKind(int row, int wave) {
    if (row == 0) return wave >= 3 ? RowKind{3, 2.5f} : RowKind{1, 1.0f};
    if (row == 1) return {2, 1.2f};
    return {4, 3.0f};
}

// Sway: up to 75 px/s either way around the drift, 2.5 rad/s, phase per enemy.
constexpr float kSwaySpeed = 75;
constexpr float kSwayRate = 2.5f;

// Enemy fire: 60 * dt chances in 750 per frame, i.e. one in 750 per frame at 60 fps
// and 0.08 shots per second per enemy at any rate. The draw's remainder by 750000 is
// compared with 60000 * dt, rounded to a whole count of remainders: a dt of whole
// milliseconds (or 1/60 s) then gets exactly its share instead of one remainder too
// many from float noise. With draws of 0..2^31 - 1 the remainders below 233648 come
// up 2864 times in 2^31 and the rest 2863 times; every threshold of play (at most
// 6000, at the 0.1 s frame cap) lies in the first group, so each shot is about
// 0.024 % likelier than exact, which nobody can see.
constexpr int kFireModulus = 750000;
constexpr double kFireShare = 60000;  // remainders per second of play
static_assert(Rng::kMax / 1000 >= kFireModulus, "draws must be far wider than the fire modulus");

// Moves one enemy by its drift plus sway and sinks it, then puts it back on a wall
// it crossed, reversing its drift; the right wall sees x as the left one left it.
void moveEnemy(Enemy& e, float dt) {
    e.swayTime += dt;
    e.x += dt * (e.vx + kSwaySpeed * sinOf(kSwayRate * e.swayTime + e.swayPhase));
    e.y += dt * e.vy;
    if (e.x < kWallMargin) {
        e.x = kWallMargin;
        e.vx = -e.vx;
    }
    const float rightLimit = kFieldWidth - e.w - kWallMargin;
    if (e.x > rightLimit) {
        e.x = rightLimit;
        e.vx = -e.vx;
    }
}

// The hostile shot an enemy drops, centred under its bottom edge.
Bullet enemyShot(const Enemy& e) { return hostileShot(e.x + 0.5f * e.w - 3, e.y + e.h, 6, 14, 0, 400); }

}  // namespace

void spawnFormation(int wave, std::vector<Enemy>& enemies, Rng& rng) {
    enemies.clear();
    const int rows = std::min(wave / 2 + 1, 5);
    const int columns = wave % 5 + 3;
    const float scale = 1.0f + static_cast<float>(wave - 1) * 0.25f;
    for (int row = 0; row < rows; ++row) {
        const RowKind kind = rowKind(row, wave);
        for (int col = 0; col < columns; ++col) {
            Enemy e{};
            e.type = kind.type;
            e.hp = kind.baseHp * scale;
            e.x = static_cast<float>(col * 65 + 80);
            e.y = static_cast<float>(row * 50 + 50);
            e.w = 36;
            e.h = 26;
            e.alive = true;
            e.swayTime = 0;
            e.vx = col % 2 == 0 ? 40.0f : -40.0f;
            e.vy = static_cast<float>(15 + rng.next() % 15);
            e.swayPhase = static_cast<float>(rng.next() % 10);
            enemies.push_back(e);
        }
    }
}

// Moves the living formation; the first enemy to land loses the game and ends the
// pass, so nothing moves after the loss.
void updateFormation(World& w, float dt) {
    for (Enemy& e : w.enemies) {
        if (!e.alive) continue;
        moveEnemy(e, dt);
        if (hasLanded(e)) {
            w.outcome.formationLanded = true;
            return;
        }
    }
}

// Exactly one draw per living enemy, in list order, whether it fires or not, so the
// sequence of draws does not depend on dt; no time passing means no shots.
void enemyFire(World& w, float dt) {
    const long threshold = std::lround(kFireShare * static_cast<double>(dt));
    for (const Enemy& e : w.enemies) {
        if (!e.alive) continue;
        if (w.rng.next() % kFireModulus < threshold) w.bullets.push_back(enemyShot(e));
    }
}

void checkWaveClear(World& w) {
    const bool anyAlive = std::any_of(w.enemies.begin(), w.enemies.end(), [](const Enemy& e) { return e.alive; });
    if (anyAlive) return;
    w.outcome.waveCleared = true;
    w.cues.record(Cue::WaveCleared);
}
