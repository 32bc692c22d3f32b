#include "render/world_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "render/field_clip.h"
#include "render/ship_parts.h"

namespace {

constexpr Colour kPowerUpColour{40, 255, 140, 255};
constexpr Colour kHostileShotColour{255, 60, 90, 255};
constexpr Colour kShipShotColour{255, 240, 60, 255};  // the ship's and the drones' alike
constexpr Colour kBossColour{220, 40, 250, 255};
constexpr Colour kBossBarBackColour{80, 80, 80, 255};
constexpr Colour kDroneColour{100, 200, 255, 255};
constexpr Rect kBossBar{50, 30, 600, 16};  // fixed to the screen, full width at full health
constexpr float kDroneSize = 8;

// Enemy colour by type; any type but 2, 3 and 4 looks like type 1.
Colour enemyColour(int type) {
    constexpr Colour kByType[] = {{50, 210, 255, 255}, {255, 255, 50, 255}, {255, 100, 50, 255}, {200, 50, 255, 255}};
    static_assert(std::size(kByType) == kEnemyTypeCount, "one colour per enemy type");
    if (type < 1 || type > kEnemyTypeCount) return kByType[0];
    return kByType[type - 1];
}

// Every rectangle gets its own colour change, as the replay is one call per command.
void fill(DrawList& out, Colour c, Rect r) {
    out.setColour(c);
    out.fillRect(r.x, r.y, r.w, r.h);
}

// Everything that moves with the field is cut at its edge.
void fillShaken(DrawList& out, Colour c, Rect r, float shakeX, float shakeY) {
    fillInField(out, c, {r.x + shakeX, r.y + shakeY, r.w, r.h});
}

// The share of life left as alpha, truncated. Kept in 0..255 so a particle aged past
// its end before a sweep cannot wrap round to bright.
std::uint8_t particleAlpha(const Particle& p) {
    const float a = std::clamp(p.life / p.maxLife * 255.0f, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(a);
}

// Both flames flicker together between 105 and 255.
std::uint8_t flameAlpha(float flamePhase) {
    return static_cast<std::uint8_t>(static_cast<int>(std::sin(flamePhase) * 75.0f + 180.0f));
}

// While invulnerable the ship hides in every odd twentieth of a second of its timer.
bool shipShown(float invulnTimer) { return invulnTimer <= 0 || static_cast<int>(invulnTimer * 20.0f) % 2 == 0; }

// The body shakes with the field; the bar stays put and its fill is not clamped, so a
// boss at zero or negative health shows an empty or negative-width fill.
void drawBoss(DrawList& out, const Boss& b, float shakeX, float shakeY) {
    fillShaken(out, kBossColour, {b.x, b.y, b.w, b.h}, shakeX, shakeY);
    fill(out, kBossBarBackColour, kBossBar);
    fill(out, kBossColour, {kBossBar.x, kBossBar.y, b.hp / b.maxHp * kBossBar.w, kBossBar.h});
}

// Each drone's square is centred on the ship's centre line plus its offset.
void drawDrones(DrawList& out, const Player& p, float shakeX, float shakeY) {
    for (const Drone& d : p.drones) {
        const Rect r{p.x + p.w * 0.5f + d.offsetX - kDroneSize * 0.5f, p.y + d.offsetY, kDroneSize, kDroneSize};
        fillShaken(out, kDroneColour, r, shakeX, shakeY);
    }
}

// Floating texts keep full strength until they are swept; one near the right wall is
// drawn whole, ending at the divider.
void drawTexts(DrawList& out, const std::vector<FloatingText>& texts, float shakeX, float shakeY) {
    for (const FloatingText& t : texts) {
        out.setColour(t.colour);
        out.text(textXInField(t.x + shakeX, t.text.size()), t.y + shakeY, t.text);
    }
}

}  // namespace

void drawParticles(DrawList& out, const World& w, float shakeX, float shakeY) {
    for (const Particle& p : w.particles) {
        fillShaken(out, {p.colour.r, p.colour.g, p.colour.b, particleAlpha(p)}, {p.x, p.y, p.size, p.size}, shakeX,
                   shakeY);
    }
}

void drawWorld(DrawList& out, const World& w, float shakeX, float shakeY) {
    // Spent bullets and power-ups still listed are drawn; the sweep decides what is gone.
    for (const PowerUp& p : w.powerUps) fillShaken(out, kPowerUpColour, {p.x, p.y, p.w, p.h}, shakeX, shakeY);
    for (const Bullet& b : w.bullets) {
        fillShaken(out, b.hostile ? kHostileShotColour : kShipShotColour, {b.x, b.y, b.w, b.h}, shakeX, shakeY);
    }
    for (const Enemy& e : w.enemies) {
        if (e.alive) fillShaken(out, enemyColour(e.type), {e.x, e.y, e.w, e.h}, shakeX, shakeY);
    }
    for (const Boss& b : w.bosses) {
        if (b.alive) drawBoss(out, b, shakeX, shakeY);
    }
    drawDrones(out, w.player, shakeX, shakeY);
    drawShip(out, w, shakeX, shakeY);
    drawTexts(out, w.texts, shakeX, shakeY);
}

void drawShip(DrawList& out, const World& w, float shakeX, float shakeY) {
    const Player& p = w.player;
    if (!shipShown(p.invulnTimer)) return;  // the halo blinks with the ship
    const std::uint8_t flame = flameAlpha(w.flamePhase);
    for (const ShipPart& part : kShipParts) {
        if (part.kind == PartKind::Halo && !p.hasShield) continue;
        Colour c = part.colour;
        if (part.kind == PartKind::Flame) c.a = flame;
        fillShaken(out, c, shipPartRect(part, {p.x, p.y, p.w, p.h}), shakeX, shakeY);
    }
}
