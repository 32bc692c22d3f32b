#include "sim/armory.h"

#include <algorithm>

#include "sim/formation.h"
#include "sim/powerups.h"

namespace {

constexpr int kWeaponClasses = 4;  // Spread, Laser, Homing, Piercing, then Spread again
constexpr int kContinueCost = 500;
constexpr int kContinueLives = 2;  // set, not added: a continue is a fresh pair of lives

struct ShopItem {
    Key key;
    int cost;
    void (*buy)(Player&);
};

// The offers in the order they are tested; the screen lists them the same way.
constexpr ShopItem kShop[] = {
    {Key::Num1, 300, boostPower},
    // Thrusters count twice in the ship's speed: the level and the base both rise.
    {Key::Num2, 200, [](Player& p) { p.thrusterLevel += 1; p.speed += 60; }},
    {Key::Num3, 250, [](Player& p) { p.capacitorLevel += 1; }},
    {Key::Num4, 400, [](Player& p) { p.lives += 1; }},
    {Key::Num5, 350, [](Player& p) {
         p.weaponClass = static_cast<WeaponClass>((static_cast<int>(p.weaponClass) + 1) % kWeaponClasses);
     }},
};

// Buys one offer if its key went down this frame and the purse covers it. The
// purse already holds what this frame's earlier purchases left, so it is the
// running total the offers are tested against.
bool tryBuy(Player& p, const ShopItem& item, const Input& in) {
    if (!in.pressed(item.key) || p.credits < item.cost) return false;
    p.credits -= item.cost;
    item.buy(p);
    return true;
}

bool livingBoss(const World& w) {
    return std::any_of(w.bosses.begin(), w.bosses.end(), [](const Boss& b) { return b.alive; });
}

// A formation that ended the game still stands on the bottom line.
bool formationLanded(const World& w) {
    return std::any_of(w.enemies.begin(), w.enemies.end(),
                       [](const Enemy& e) { return e.alive && hasLanded(e); });
}

// Back into the game as it was lost. A landed formation is rebuilt, or the paid
// continue would end again in its first frame; a living boss is fought on, or it
// would hang on screen, frozen and out of reach of every shot.
void resumeLostGame(World& w) {
    if (formationLanded(w)) spawnFormation(w.wave, w.enemies);
    w.state = livingBoss(w) ? GameState::BossFight : GameState::Playing;
}

}  // namespace

void updateArmory(World& w, const Input& in) {
    bool bought = false;
    for (const ShopItem& item : kShop) bought = tryBuy(w.player, item, in) || bought;
    if (bought || in.pressed(Key::Space)) w.state = GameState::Playing;
}

bool tryContinue(World& w, const Input& in) {
    if (!in.pressed(Key::C) || w.player.credits < kContinueCost) return false;
    w.player.credits -= kContinueCost;
    w.player.lives = kContinueLives;
    resumeLostGame(w);
    return true;
}
