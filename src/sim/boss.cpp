#include "sim/boss.h"

#include <cmath>
#include <cstdlib>

#include "sim/combat.h"
#include "sim/effects.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

struct StageRow {
    float enterBelow;  // fraction of maxHp under which the boss moves to this stage
    float interval;    // seconds between rings
    int shots;         // bullets per ring
    float turnRate;    // rad per second of age added to every ring angle
};

// Stages 1 to 3; each is entered only from the one before it.
constexpr StageRow kStages[] = {
    {1.0f, 1.1f, 10, 1.2f},
    {0.6f, 0.75f, 14, 1.2f},
    {0.3f, 0.45f, 18, 2.5f},
};

// The boss enters mid-field near the top, toughening by 200 hp a wave.
float bossHitPoints(int wave) { return static_cast<float>(wave) * 200 + 800; }

constexpr float kFullTurn = 6.28318f;  // the rings have always been spaced with this, not 2 pi
constexpr float kRingSpeed = 350;
constexpr float kSwingCentre = 350;
constexpr float kSwingReach = 190;
constexpr float kSwingRate = 2;  // rad per second of age

constexpr int kHitPoints = 20;  // per hit, times the combo
constexpr int kKillPoints = 25000;
constexpr int kKillCredits = 500;

// Both thresholds are tested in one update, so a deep drop goes from stage 1 to 3 at once.
void advanceStage(Boss& b) {
    for (int next = 2; next <= 3; ++next)
        if (b.stage == next - 1 && b.hp < kStages[next - 1].enterBelow * b.maxHp) b.stage = next;
}

// A ring of hostile shots from the boss's centre, turned by its age so the gaps move.
void fireRing(World& w, const Boss& b, const StageRow& s) {
    const float step = kFullTurn / static_cast<float>(s.shots);
    for (int i = 0; i < s.shots; ++i) {
        const float a = static_cast<float>(i) * step + b.age * s.turnRate;
        w.bullets.push_back({b.x + 0.5f * b.w, b.y + 0.5f * b.h, 8, 8, std::cos(a) * kRingSpeed,
                             std::sin(a) * kRingSpeed, 1.2f, true, true,
                             static_cast<int>(WeaponClass::Spread)});
    }
}

// The kill pays once and empties the whole list, a second boss included; the next
// formation is built at once so it is ready when the shop closes.
void killBoss(World& w, Boss& b) {
    b.alive = false;
    w.score += kKillPoints;
    w.player.credits += kKillCredits;
    w.bosses.clear();
    w.wave += 1;
    w.state = GameState::Armory;
    spawnFormation(w.wave, w.enemies);
}

// A player shot against the living bosses, in list order.
void shootBosses(World& w, Bullet& b) {
    if (!mayHit(b)) return;
    for (Boss& boss : w.bosses) {
        if (!boss.alive || !rectsOverlap(boxOf(b), boxOf(boss))) continue;
        spendShot(b);
        boss.hp -= b.damage;
        w.score += w.combo * kHitPoints;
        spawnSparks(w, Burst::BossHit, b.x, b.y);
        if (boss.hp <= 0) {
            killBoss(w, boss);
            return;  // the list is gone
        }
        if (!b.active) return;
    }
}

}  // namespace

void spawnBoss(World& w, int wave) {
    const float hp = bossHitPoints(wave);
    w.bosses.push_back(Boss{260, 80, 180, 110, hp, hp, 1, true, 0, 0});
}

void updateBoss(World& w, float dt) {
    for (Boss& b : w.bosses) {
        if (!b.alive) continue;
        b.fireTimer += dt;
        b.age += dt;
        advanceStage(b);
        const StageRow& s = kStages[b.stage - 1];
        if (b.fireTimer >= s.interval) {
            b.fireTimer = 0;  // time beyond the interval is dropped
            fireRing(w, b, s);
        }
        b.x = std::sin(kSwingRate * b.age) * kSwingReach + kSwingCentre - 0.5f * b.w;
    }
}

void moveBossFightBullets(World& w, float dt) {
    for (Bullet& b : w.bullets) {
        if (!b.active) continue;
        flyBullet(b, dt);
        if (b.y < -50 || b.y > 950 || b.x < -50 || b.x > 750) b.active = false;
    }
}

void resolveBossHits(World& w) {
    for (Bullet& b : w.bullets) {
        if (gameEnded(w)) return;  // the lost game's score is final
        if (!b.active) continue;
        if (b.hostile)
            hostileShot(w, b, kBossShipHit);
        else
            shootBosses(w, b);
    }
}
