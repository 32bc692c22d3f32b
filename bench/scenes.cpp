#include "scenes.h"

#include <cstdint>
#include <string>

#include "sim/boss.h"
#include "sim/flow.h"
#include "sim/formation.h"

namespace {

// The layout's own generator, so building a scene leaves the game's draws alone.
struct Layout {
    std::uint32_t s = 12345;
    float in(float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

Input firing() {
    Input in;
    in.set(Key::Space, true);
    in.before[static_cast<std::size_t>(Key::Space)] = true;
    in.set(Key::D, true);
    return in;
}

// A late-game loadout: full power, four drones, money and a running combo.
void veteran(World& w) {
    w.player.powerLevel = 3;
    w.player.capacitorLevel = 3;
    w.player.credits = 2750;
    w.player.drones = {{-50, -18, 3.1f}, {0, -36, 4.7f}, {50, -18, 0}, {0, 0, 1.6f}};
    w.score = 248600;
    w.combo = 5;
    w.comboTimer = 2.0f;
}

// True when a shot at (x, y) is within a frame's flight of a living enemy.
bool nearEnemy(const World& w, float x, float y) {
    for (const Enemy& e : w.enemies) {
        if (e.alive && x + 6 > e.x - 10 && x < e.x + e.w + 10 && y < e.y + e.h + 40 && y + 16 > e.y - 10) return true;
    }
    return false;
}

// Shots of the ship climbing through the field between the enemies: a steady
// frame of a fight, not the frame in which a dozen enemies die at once.
void playerShots(World& w, Layout& at, int n) {
    while (n > 0) {
        const float x = at.in(20, 680), y = at.in(-20, 740);
        if (nearEnemy(w, x, y)) continue;
        w.bullets.push_back({x, y, 6, 16, at.in(-180, 180), -850, 5.4f, true, false, 0});
        --n;
    }
}

// Hostile shots falling, above the ship's row so the frame has no hit-stop.
void hostileShots(World& w, Layout& at, int n, float speed) {
    for (int i = 0; i < n; ++i) {
        w.bullets.push_back(
            {at.in(0, 700), at.in(0, 700), 8, 8, at.in(-speed, speed), at.in(0, speed), 1.2f, true, true, 0});
    }
}

void particles(World& w, Layout& at, int n) {
    for (int i = 0; i < n; ++i) {
        w.particles.push_back({at.in(0, 700),
                               at.in(0, 900),
                               at.in(-200, 200),
                               at.in(-200, 200),
                               at.in(0.1f, 0.5f),
                               0.5f,
                               2.5f,
                               {255, 120, 180}});
    }
}

void floatingTexts(World& w, Layout& at, int n) {
    for (int i = 0; i < n; ++i) {
        std::string text = "+";
        text += std::to_string(200 * (1 + i % 8));
        w.texts.push_back({FixedText(text), at.in(40, 600), at.in(60, 700), -40, at.in(0.1f, 0.6f), {50, 255, 150}});
    }
}

Scene title() { return {"title", makeWorld(), {}}; }

Scene wave1() {
    Scene s{"wave 1", makeWorld(), firing()};
    startNewGame(s.world);
    return s;
}

// A game well under way at `wave`, standing among the 35 enemies of wave 9.
Scene lateGame(const char* name, int wave) {
    Scene s{name, makeWorld(), firing()};
    startNewGame(s.world);
    veteran(s.world);
    s.world.wave = wave;
    spawnFormation(9, s.world.enemies, s.world.rng);
    return s;
}

// 35 enemies a third of the way down, 300 bullets, 600 particles, 40 floating texts.
Scene wave9() {
    Scene s = lateGame("wave 9", 9);
    World& w = s.world;
    for (Enemy& e : w.enemies) e.y += 150, e.swayTime = 20;
    Layout at;
    playerShots(w, at, 240);
    hostileShots(w, at, 60, 400);
    particles(w, at, 600);
    floatingTexts(w, at, 40);
    return s;
}

// The wave-10 boss in its last stage among 400 bullets, the dead formation behind it.
Scene boss3() {
    Scene s = lateGame("boss stage 3", 10);
    World& w = s.world;
    w.state = GameState::BossFight;
    for (Enemy& e : w.enemies) e.alive = false;
    spawnBoss(w, 10);
    Boss& b = w.bosses.back();
    b.hp = 700;
    b.stage = 3;
    b.fireTimer = 0.3f;
    b.age = 12;
    Layout at;
    playerShots(w, at, 100);
    hostileShots(w, at, 300, 350);
    return s;
}

}  // namespace

std::vector<Scene> buildScenes() { return {title(), wave1(), wave9(), boss3()}; }
