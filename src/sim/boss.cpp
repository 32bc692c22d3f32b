#include "sim/boss.h"

#include <iterator>

#include "core/geometry.h"
#include "core/trig.h"
#include "sim/combat.h"
#include "sim/effects.h"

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
static_assert(std::size(kStages) == kBossStageCount, "one row per stage");

// The boss enters mid-field near the top, toughening by 200 hp a wave.
float bossMaxHp(int wave) { return static_cast<float>(wave) * 200 + 800; }

constexpr float kFullTurn = 6.28318f;  // the rings have always been spaced with this, not 2 pi
constexpr float kRingSpeed = 350;
constexpr float kSwingCentre = 350;
constexpr float kSwingReach = 190;
constexpr float kSwingRate = 2;  // rad per second of age

constexpr float kFightCull = 50;  // how far past the field's edges a fight's shot flies on

constexpr int kBossHitScore = 20;  // per hit, times the combo
constexpr int kBossKillScore = 25000;
constexpr int kBossKillCredits = 500;

// Both thresholds are tested in one update, so a deep drop goes from stage 1 to 3 at once.
void advanceStage(Boss& b) {
    for (int next = 2; next <= kBossStageCount; ++next)
        if (b.stage == next - 1 && b.hp < kStages[next - 1].enterBelow * b.maxHp) b.stage = next;
}

// A ring of hostile shots from the boss's centre, turned by its age so the gaps move.
void fireRing(World& w, const Boss& b, const StageRow& s) {
    const float step = kFullTurn / static_cast<float>(s.shots);
    for (int i = 0; i < s.shots; ++i) {
        const float a = static_cast<float>(i) * step + b.age * s.turnRate;
        w.bullets.push_back(
            hostileShot(b.x + 0.5f * b.w, b.y + 0.5f * b.h, 8, 8, cosOf(a) * kRingSpeed, sinOf(a) * kRingSpeed));
    }
}

// The kill pays once and empties the whole list, a second boss included; the
// frame's end opens the shop.
void killBoss(World& w, Boss& b) {
    b.alive = false;
    w.score += kBossKillScore;
    w.player.credits += kBossKillCredits;
    w.bosses.clear();
    w.outcome.bossDestroyed = true;
    w.cues.record(Cue::BossDestroyed);
}

// A player shot against the living bosses, as against the formation.
void shootBosses(World& w, Bullet& b) {
    shootThrough(w.bosses, b, [&](Boss& boss) {
        boss.hp -= b.damage;
        w.score += w.combo * kBossHitScore;
        spawnParticles(w, Burst::BossHit, b.x, b.y);
        if (boss.hp <= 0) {
            killBoss(w, boss);
            return false;  // the list is gone
        }
        w.cues.record(Cue::EnemyHit);
        return true;
    });
}

}  // namespace

void spawnBoss(World& w, int wave) {
    const float hp = bossMaxHp(wave);
    w.bosses.push_back(Boss{.x = 260,
                            .y = 80,
                            .w = 180,
                            .h = 110,
                            .hp = hp,
                            .maxHp = hp,
                            .stage = 1,
                            .alive = true,
                            .fireTimer = 0,
                            .age = 0});
}

void updateBoss(World& w, float dt) {
    for (Boss& b : w.bosses) {
        if (!b.alive) continue;
        b.fireTimer += dt;
        b.age += dt;
        const int stage = b.stage;
        advanceStage(b);
        if (b.stage != stage) w.cues.record(Cue::BossStage);
        const StageRow& s = kStages[b.stage - 1];
        if (b.fireTimer >= s.interval) {
            b.fireTimer = 0;  // time beyond the interval is dropped
            fireRing(w, b, s);
        }
        b.x = sinOf(kSwingRate * b.age) * kSwingReach + kSwingCentre - 0.5f * b.w;
    }
}

void moveBossFightBullets(World& w, float dt) {
    for (Bullet& b : w.bullets) {
        if (!b.active) continue;
        flyBullet(b, dt);
        if (b.y < -kFightCull || b.y > kWindowHeight + kFightCull || b.x < -kFightCull ||
            b.x > kFieldWidth + kFightCull)
            b.active = false;
    }
}

void resolveBossHits(World& w) {
    for (Bullet& b : w.bullets) {
        if (w.outcome.shipLost) return;  // the lost game's score is final
        if (!b.active) continue;
        if (b.hostile)
            hitShip(w, b, kBossShipHit);
        else
            shootBosses(w, b);
    }
}
