// Bullet motion and hits in formation play: the ship's losses, kills and their payouts.
// The pieces both play states share (the collision test, the ship being hit, the
// piercing shot's hit clock, a shot's passes over its targets) are declared here
// too; the boss fight uses them.
#pragma once

#include <vector>

#include "core/geometry.h"
#include "core/world.h"

// The one collision test; rectangles that only touch do not overlap.
bool rectsOverlap(const Rect& a, const Rect& b);

// The box of anything placed by x, y, w, h.
template <typename T>
Rect boxOf(const T& t) {
    return {t.x, t.y, t.w, t.h};
}

// A hostile shot, the formation's or the boss's: they differ only in size and flight.
Bullet hostileShot(float x, float y, float w, float h, float vx, float vy);

// Steers homing shots, moves every active bullet and retires those past the top or bottom.
void moveBullets(World& w, float dt);

// One pass over the bullets: hostile shots against the ship, the player's against
// the formation. Stops at once when the ship's last life is lost.
void resolveHits(World& w);

// What a hostile shot that reaches the ship does; the two play states differ.
struct ShipHitRules {
    float shake;
    bool resetsCombo;
};
inline constexpr ShipHitRules kFormationShipHit{0.4f, true};
inline constexpr ShipHitRules kBossShipHit{0.5f, false};

// A hostile shot over the ship while it is not invulnerable: stops the shot, starts
// the feedback timers, takes the shield or a life; the last life lost is recorded.
void hitShip(World& w, Bullet& b, const ShipHitRules& rules);

// Moves a shot one frame along its velocity and runs its flight clock, on which a
// piercing shot gets a hit chance once per 1/60 s: a frame holds as many as the
// ticks of flight it covers (one at 60 frames/s, two at 30, none in most frames at
// 500). Both play states move shots this way.
void flyBullet(Bullet& b, float dt);

// Starts one pass of a player shot over its targets. Other shots have one pass, which
// ends at their first target; a piercing shot has one per hit chance of this frame.
bool takeHitChance(Bullet& b);

// A player shot that hit: a piercing one flies on, any other stops at this target.
void spendShot(Bullet& b);

// A player shot against a list of targets, in list order, once per pass; `hit`
// deals a hit to one target and returns false when that emptied the list. The
// shot stops when it is spent, and so do the frame's passes when one finds
// nothing: the later ones would find nothing either. Formation and bosses alike.
template <typename Target, typename Hit>
void shootThrough(std::vector<Target>& targets, Bullet& b, Hit hit) {
    while (takeHitChance(b)) {
        bool found = false;
        for (Target& t : targets) {
            if (!t.alive || !rectsOverlap(boxOf(b), boxOf(t))) continue;
            found = true;
            spendShot(b);
            if (!hit(t) || !b.active) return;
        }
        if (!found) return;
    }
}
