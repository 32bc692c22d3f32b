#include "sim/armory.h"

#include "sim/flow.h"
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

}  // namespace

void updateArmory(World& w, const Input& in) {
    bool bought = false;
    for (const ShopItem& item : kShop) bought = tryBuy(w.player, item, in) || bought;
    if (bought || in.pressed(Key::Space)) closeArmory(w);
}

bool tryContinue(World& w, const Input& in) {
    if (!in.pressed(Key::C) || w.player.credits < kContinueCost) return false;
    w.player.credits -= kContinueCost;
    w.player.lives = kContinueLives;
    resumeLostGame(w);
    return true;
}
