#include "sim/combat.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "core/trig.h"
#include "sim/effects.h"

namespace {

constexpr float kHomingReach = 500;  // enemies farther than this are ignored
constexpr float kHomingSlide = 240;  // px/s sideways toward the target
constexpr float kCullTop = -30;
constexpr float kCullBottom = kWindowHeight + 30;
constexpr float kHostileDamage = 1.2f;
constexpr float kRehitInterval = 1.0f / 60;  // a piercing shot's hit rate at 60 fps
constexpr int kMaxRehitChances = 6;          // the ticks in a frame's longest step, 0.1 s

constexpr int kEnemyKillCredits = 50;
constexpr int kEnemyKillScore = 200;  // times the combo before the kill
constexpr int kComboCap = 8;
constexpr float kComboTime = 3.5f;

bool isKind(const Bullet& b, WeaponClass kind) { return b.kind == static_cast<int>(kind); }

// A homing shot slides sideways toward the nearest living enemy's corner within
// reach; its climb never changes. Ties go to the first enemy in the list.
void steerHoming(Bullet& b, const std::vector<Enemy>& enemies) {
    float best = 9999;
    float targetX = b.x;
    for (const Enemy& e : enemies) {
        if (!e.alive) continue;
        const float d = lengthOf(e.x - b.x, e.y - b.y);
        if (d < best) {
            best = d;
            targetX = e.x;
        }
    }
    if (best < kHomingReach) b.vx = targetX > b.x ? kHomingSlide : -kHomingSlide;
}

// One kill in five leaves a power-up of a random kind where the enemy was.
void dropPowerUp(World& w, const Enemy& e) {
    if (w.rng.next() % 5 != 0) return;
    const auto kind = static_cast<PowerUpKind>(w.rng.next() % kPowerUpKindCount);
    w.powerUps.push_back(
        {.x = e.x + 0.5f * e.w - 10, .y = e.y, .w = 22, .h = 22, .vy = 160, .kind = kind, .active = true});
}

// Pays out a kill in its fixed order, so the draws come drop roll, kind roll, particles.
// The floating text shows what the kill adds: the combo before this kill sets the award.
void killEnemy(World& w, Enemy& e) {
    e.alive = false;
    w.player.credits += kEnemyKillCredits;
    const int newCombo = std::min(w.combo + 1, kComboCap);
    dropPowerUp(w, e);
    const int award = kEnemyKillScore * w.combo;
    char text[16] = "+";
    const char* end = std::to_chars(text + 1, std::end(text), award).ptr;
    pushText(w, TextKind::Kill, {text, static_cast<std::size_t>(end - text)}, e.x, e.y);
    w.score += award;
    w.combo = newCombo;
    w.comboTimer = kComboTime;
    spawnParticles(w, Burst::Kill, e.x + 0.5f * e.w, e.y + 0.5f * e.h);
    w.cues.record(Cue::Kill);
}

// A player shot against the living formation.
void shootEnemies(World& w, Bullet& b) {
    shootThrough(w.enemies, b, [&](Enemy& e) {
        e.hp -= b.damage;
        if (e.hp <= 0)
            killEnemy(w, e);
        else
            w.cues.record(Cue::EnemyHit);
        return true;
    });
}

}  // namespace

Bullet hostileShot(float x, float y, float w, float h, float vx, float vy) {
    return Bullet{.x = x,
                  .y = y,
                  .w = w,
                  .h = h,
                  .vx = vx,
                  .vy = vy,
                  .damage = kHostileDamage,
                  .active = true,
                  .hostile = true,
                  .kind = static_cast<int>(WeaponClass::Spread)};
}

bool rectsOverlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

void flyBullet(Bullet& b, float dt) {
    b.x += dt * b.vx;
    b.y += dt * b.vy;
    // A chance falls at the end of each 1/60 s of flight and goes to the frame whose end
    // lies nearest to it, looking no further ahead than half a tick: the 16 and 17 ms
    // frames of a 60 Hz display get one each, 30 Hz frames two, a frozen frame (dt 0)
    // none. Nothing past the cap is lost: it stays on the clock for the next frame.
    const float lookahead = 0.5f * std::min(dt, kRehitInterval);
    b.rehitChances = 0;
    b.rehitTimer += dt;
    while (b.rehitChances < kMaxRehitChances && b.rehitTimer >= kRehitInterval - lookahead) {
        b.rehitTimer -= kRehitInterval;
        ++b.rehitChances;
    }
}

bool takeHitChance(Bullet& b) {
    if (!isKind(b, WeaponClass::Piercing)) return b.active;
    if (b.rehitChances == 0) return false;
    --b.rehitChances;
    return true;
}

void spendShot(Bullet& b) {
    if (!isKind(b, WeaponClass::Piercing)) b.active = false;
}

void hitShip(World& w, Bullet& b, const ShipHitRules& rules) {
    Player& p = w.player;
    if (p.invulnTimer > 0 || !rectsOverlap(boxOf(b), boxOf(p))) return;
    b.active = false;
    w.shakeTimer = rules.shake;
    w.hitStopTimer = 0.1f;
    p.invulnTimer = 1.5f;
    if (p.hasShield) {
        p.hasShield = false;
        w.cues.record(Cue::ShieldAbsorbed);
        return;
    }
    p.lives -= 1;
    w.cues.record(Cue::PlayerHit);
    if (rules.resetsCombo) w.combo = 1;
    if (p.lives <= 0) w.outcome.shipLost = true;
}

void moveBullets(World& w, float dt) {
    for (Bullet& b : w.bullets) {
        if (!b.active) continue;
        if (isKind(b, WeaponClass::Homing) && !b.hostile) steerHoming(b, w.enemies);
        flyBullet(b, dt);
        if (b.y < kCullTop || b.y > kCullBottom) b.active = false;
    }
}

void resolveHits(World& w) {
    for (Bullet& b : w.bullets) {
        if (w.outcome.shipLost) return;  // the lost game's score is final
        if (!b.active) continue;
        if (b.hostile)
            hitShip(w, b, kFormationShipHit);
        else
            shootEnemies(w, b);
    }
}
