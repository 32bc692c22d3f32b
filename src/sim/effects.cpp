/*
 * Makes and ages the short-lived feedback of play. spawnParticles and pushText pick a table row by
 * enum value and append entries with that row's full life; updateEffects moves them and runs the
 * life down, and sweepDead takes out what has expired. Particle velocities draw on the World's
 * shared generator, so changing a burst's count shifts every later draw in play.
 */
#include "sim/effects.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/trig.h"

namespace {

// Degrees to radians for the kill burst: single precision, a hair below pi/180.
constexpr float kDegToRad = 0.017453279f;

struct BurstRow {
    int count;
    float life;
    float size;
    Colour colour;
};

constexpr BurstRow kBursts[] = {
    /* Kill    */ {18, 0.5f, 2.5f, {255, 120, 180}},
    /* BossHit */ {3, 0.3f, 2.0f, {255, 180, 50}},
};
// Checks only the number of rows; their order must follow the enum by hand, as its value is the
// index.
static_assert(std::size(kBursts) == kBurstCount, "one row per Burst");

struct TextRow {
    float vy;  // px/s, negative rises
    float life;
    Colour colour;
};

constexpr TextRow kTextRows[] = {
    /* Kill       */ {-40, 0.6f, {50, 255, 150}},
    /* BombWipe   */ {-30, 0.8f, {255, 255, 0}},
    /* BombOnBoss */ {-40, 0.8f, {255, 100, 255}},
};
static_assert(std::size(kTextRows) == kTextKindCount, "one row per TextKind");

// One particle's velocity from its two draws, r1 drawn first.
std::pair<float, float> particleVelocity(Burst burst, Rng& rng) {
    // Separate statements fix which draw comes first; as arguments of one function call their
    // order would be unspecified.
    const int r1 = rng.next();
    const int r2 = rng.next();
    if (burst == Burst::Kill) {
        // Whole degrees 0 to 359 and speeds 70 to 219 px/s: a second draw of 160 gives 10 + 70 =
        // 80.
        const float angle = static_cast<float>(r1 % 360) * kDegToRad;
        const float speed = static_cast<float>(r2 % 150 + 70);
        return {cosOf(angle) * speed, sinOf(angle) * speed};
    }
    // Each axis gets -50 to 49 px/s on its own, so these particles fill a square, not a ring.
    return {static_cast<float>(r1 % 100 - 50), static_cast<float>(r2 % 100 - 50)};
}

template <typename T, typename Dead>
void eraseDead(std::vector<T>& list, Dead dead) {
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
}

}  // namespace

void tickTimers(World& w, float dt) {
    if (w.shakeTimer > 0) w.shakeTimer -= dt;
    // A timer already run out is skipped, so the combo resets once, in the frame that crosses
    // zero.
    if (w.comboTimer > 0) {
        w.comboTimer -= dt;
        if (w.comboTimer <= 0) w.combo = 1;
    }
}

void spawnParticles(World& w, Burst burst, float x, float y) {
    const BurstRow& row = kBursts[static_cast<int>(burst)];
    for (int i = 0; i < row.count; ++i) {
        const auto [vx, vy] = particleVelocity(burst, w.rng);
        w.particles.push_back({.x = x,
                               .y = y,
                               .vx = vx,
                               .vy = vy,
                               .life = row.life,
                               .maxLife = row.life,
                               .size = row.size,
                               .colour = row.colour});
    }
}

void pushText(World& w, TextKind kind, std::string_view text, float x, float y) {
    const TextRow& row = kTextRows[static_cast<int>(kind)];
    w.texts.push_back({.text = text, .x = x, .y = y, .vy = row.vy, .life = row.life, .colour = row.colour});
}

void updateEffects(World& w, float dt) {
    for (Particle& p : w.particles) {
        p.x += dt * p.vx;
        p.y += dt * p.vy;
        p.life -= dt;
    }
    for (FloatingText& t : w.texts) {
        t.y += dt * t.vy;
        t.life -= dt;
    }
}

void sweepDead(World& w) {
    eraseDead(w.bullets, [](const Bullet& b) { return !b.active; });
    eraseDead(w.powerUps, [](const PowerUp& p) { return !p.active; });
    eraseDead(w.particles, [](const Particle& p) { return p.life <= 0; });
    eraseDead(w.texts, [](const FloatingText& t) { return t.life <= 0; });
}
