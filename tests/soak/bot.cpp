#include "bot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr float kShipMinX = 20;
constexpr float kShipMaxX = 632;

std::size_t idx(Key k) { return static_cast<std::size_t>(k); }

// Holds a key for one to four frames; a key still held or just released waits,
// so every tap is a fresh press.
void tap(Bot& bot, const Input& in, Key k) {
    if (bot.tapFrames[idx(k)] > 0 || in.before[idx(k)]) return;
    bot.tapFrames[idx(k)] = 1 + bot.rng.below(4);
}

// Menus: look for a moment, then act once and wait again.
bool readyToAct(Bot& bot) {
    if (bot.inState < bot.waitFor) return false;
    bot.inState = 0;
    bot.waitFor = 0.1f + bot.rng.unit() * 0.8f;
    return true;
}

// Mostly starts a game; one visit in four looks at the high scores first.
void onTitle(Bot& bot, const Input& in) {
    const int roll = bot.rng.below(8);
    if (roll < 2) return tap(bot, in, Key::H);
    tap(bot, in, roll < 4 ? Key::Space : Key::Return);
}

void onHighScores(Bot& bot, const Input& in) { tap(bot, in, bot.rng.below(2) ? Key::R : Key::Return); }

// Continues while it can pay, now and then together with R (the continue then
// still leaves), and now and then asks for one it cannot pay for.
void onGameOver(Bot& bot, const World& w, const Input& in) {
    if ((w.player.credits >= 500 && bot.rng.below(10) < 8) || bot.rng.below(6) == 0) {
        tap(bot, in, Key::C);
        if (bot.rng.below(20) == 0) tap(bot, in, Key::R);
        return;
    }
    tap(bot, in, bot.rng.below(2) ? Key::R : Key::Return);
}

constexpr Key kShopKeys[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5};

// One item, sometimes two at once, sometimes all five (more than the purse
// holds), or leaving with Space.
void onArmory(Bot& bot, const Input& in) {
    const int roll = bot.rng.below(9);
    if (roll == 8) return tap(bot, in, Key::Space);
    if (roll == 7) {
        for (Key k : kShopKeys) tap(bot, in, k);
        return;
    }
    tap(bot, in, kShopKeys[roll % 5]);
    if (roll >= 5) tap(bot, in, kShopKeys[bot.rng.below(5)]);
}

void onScreen(Bot& bot, const World& w, const Input& in) {
    switch (w.state) {
        case GameState::Title: onTitle(bot, in); break;
        case GameState::HighScores: onHighScores(bot, in); break;
        case GameState::GameOver: onGameOver(bot, w, in); break;
        case GameState::Armory: onArmory(bot, in); break;
        case GameState::Playing:
        case GameState::BossFight: break;
    }
}

// A hostile shot that will reach the ship's span soon; the ship steps away from it.
bool dodge(Bot& bot, const World& w) {
    const Player& p = w.player;
    for (const Bullet& b : w.bullets) {
        if (!b.active || !b.hostile || b.vy <= 0) continue;
        const float rows = p.y - (b.y + b.h);
        const float cx = b.x + b.w * 0.5f;
        if (rows < 0 || rows > 160 || cx < p.x - 30 || cx > p.x + p.w + 30) continue;
        const bool goLeft = cx > p.x + p.w * 0.5f ? p.x - kShipMinX > 80 : kShipMaxX - p.x < 80;
        bot.targetX = std::clamp(goLeft ? p.x - 90 : p.x + 90, kShipMinX, kShipMaxX);
        bot.retargetIn = 0.3f;
        return true;
    }
    return false;
}

// Aims under a random living enemy or boss, or wanders when there is none.
void pickTarget(Bot& bot, const World& w) {
    bot.retargetIn = 0.3f + bot.rng.unit() * 1.7f;
    bot.arrows = bot.rng.below(4) == 0;
    std::size_t alive = 0;
    for (const Enemy& e : w.enemies) alive += e.alive ? 1 : 0;
    float centre = 20 + bot.rng.unit() * 660;
    if (w.state == GameState::BossFight && !w.bosses.empty()) {
        const Boss& b = w.bosses[static_cast<std::size_t>(bot.rng.below(static_cast<int>(w.bosses.size())))];
        centre = b.x + b.w * 0.5f;
    } else if (alive > 0) {
        std::size_t pick = static_cast<std::size_t>(bot.rng.below(static_cast<int>(alive)));
        for (const Enemy& e : w.enemies) {
            if (e.alive && pick-- == 0) centre = e.x + e.w * 0.5f;
        }
    }
    bot.targetX = std::clamp(centre - w.player.w * 0.5f, kShipMinX, kShipMaxX);
}

void steer(Bot& bot, const World& w, Input& in) {
    const float x = w.player.x;
    const Key left = bot.arrows ? Key::Left : Key::A;
    const Key right = bot.arrows ? Key::Right : Key::D;
    if (bot.rng.below(200) == 0) {  // both at once cancel out
        in.set(left, true);
        in.set(right, true);
    } else if (x > bot.targetX + 4) {
        in.set(left, true);
    } else if (x < bot.targetX - 4) {
        in.set(right, true);
    }
}

// Play: steer, dodge, fire in long bursts with short pauses, bomb now and then.
void onPlay(Bot& bot, const World& w, float dt, Input& in) {
    bot.retargetIn -= dt;
    if (!dodge(bot, w) && bot.retargetIn <= 0) pickTarget(bot, w);
    steer(bot, w, in);
    bot.fireToggleIn -= dt;
    if (bot.fireToggleIn <= 0) {
        bot.firing = !bot.firing;
        bot.fireToggleIn = bot.firing ? 1 + bot.rng.unit() * 4 : bot.rng.unit() * 0.5f;
    }
    if (bot.firing) in.set(Key::Space, true);
    if (bot.rng.unit() < dt / 12) tap(bot, in, Key::B);
}

}  // namespace

Bot makeBot(std::uint64_t seed) {
    Bot bot;
    bot.rng.s = seed * 0x9E3779B97F4A7C15ull | 1;
    return bot;
}

void botKeys(Bot& bot, const World& w, float dt, Input& in) {
    in.now.fill(false);
    bot.inState = w.state == bot.seen ? bot.inState + dt : 0;
    bot.seen = w.state;
    if (w.state == GameState::Playing || w.state == GameState::BossFight) {
        onPlay(bot, w, dt, in);
    } else if (readyToAct(bot)) {
        onScreen(bot, w, in);
    }
    for (int& frames : bot.tapFrames) {
        if (frames > 0) {
            in.now[static_cast<std::size_t>(&frames - bot.tapFrames.data())] = true;
            --frames;
        }
    }
}
