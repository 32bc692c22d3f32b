#include "render/world_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <tuple>

#include "render/field_clip.h"
#include "render/ship_parts.h"

namespace {

constexpr Colour kBossBarBackColour{80, 80, 80, 255};
constexpr Rect kBossBar{50, 30, 600, 16};  // fixed to the screen, full width at full health
constexpr float kDroneSize = 8;

// Enemy colour by type; any type but 2, 3 and 4 looks like type 1.
Colour enemyColour(const FieldPalette& palette, int type) {
    static_assert(std::tuple_size_v<decltype(palette.enemies)> == kEnemyTypeCount, "one colour per enemy type");
    if (type < 1 || type > kEnemyTypeCount) return palette.enemies[0];
    return palette.enemies[static_cast<std::size_t>(type - 1)];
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
void drawBoss(DrawList& out, Colour colour, const Boss& b, float shakeX, float shakeY) {
    fillShaken(out, colour, {b.x, b.y, b.w, b.h}, shakeX, shakeY);
    fill(out, kBossBarBackColour, kBossBar);
    fill(out, colour, {kBossBar.x, kBossBar.y, b.hp / b.maxHp * kBossBar.w, kBossBar.h});
}

// Each drone's square is centred on the ship's centre line plus its offset.
void drawDrones(DrawList& out, Colour colour, const Player& p, float shakeX, float shakeY) {
    for (const Drone& d : p.drones) {
        const Rect r{p.x + p.w * 0.5f + d.offsetX - kDroneSize * 0.5f, p.y + d.offsetY, kDroneSize, kDroneSize};
        fillShaken(out, colour, r, shakeX, shakeY);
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
    drawWorldViewed(out, w, shakeX, shakeY, {});
}

void drawWorldViewed(DrawList& out, const World& w, float shakeX, float shakeY, const View& view) {
    const FieldPalette& palette = paletteOf(view.palette);
    // Spent bullets and power-ups still listed are drawn; the sweep decides what is gone.
    for (const PowerUp& p : w.powerUps) fillShaken(out, palette.powerUp, {p.x, p.y, p.w, p.h}, shakeX, shakeY);
    for (const Bullet& b : w.bullets) {
        fillShaken(out, b.hostile ? palette.hostileShot : palette.shipShot, {b.x, b.y, b.w, b.h}, shakeX, shakeY);
    }
    for (const Enemy& e : w.enemies) {
        if (e.alive) fillShaken(out, enemyColour(palette, e.type), {e.x, e.y, e.w, e.h}, shakeX, shakeY);
    }
    for (const Boss& b : w.bosses) {
        if (b.alive) drawBoss(out, palette.boss, b, shakeX, shakeY);
    }
    drawDrones(out, palette.drone, w.player, shakeX, shakeY);
    drawShipViewed(out, w, shakeX, shakeY, view.blink);
    drawTexts(out, w.texts, shakeX, shakeY);
}

void drawShip(DrawList& out, const World& w, float shakeX, float shakeY) {
    drawShipViewed(out, w, shakeX, shakeY, HitBlink::Hide);
}

void drawShipViewed(DrawList& out, const World& w, float shakeX, float shakeY, HitBlink blink) {
    const Player& p = w.player;
    // The halo blinks with the ship; a player who asked for it sees a faint ship instead.
    const bool shown = shipShown(p.invulnTimer);
    if (!shown && blink == HitBlink::Hide) return;
    const std::uint8_t flame = flameAlpha(w.flamePhase);
    for (const ShipPart& part : kShipParts) {
        if (part.kind == PartKind::Halo && !p.hasShield) continue;
        Colour c = part.colour;
        if (part.kind == PartKind::Flame) c.a = flame;
        if (!shown) c.a = static_cast<std::uint8_t>(c.a / 3);
        fillShaken(out, c, shipPartRect(part, {p.x, p.y, p.w, p.h}), shakeX, shakeY);
    }
}
