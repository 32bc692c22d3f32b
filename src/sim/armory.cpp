#include "sim/armory.h"

#include <iterator>

#include "sim/powerups.h"
#include "sim/ship.h"

namespace {

// Thrusters count twice in the ship's speed: the level and the base both rise.
void addThrusters(Player& p) {
    p.thrusterLevel += 1;
    p.speed += kThrusterStep;
}
void addCapacitor(Player& p) { p.capacitorLevel += 1; }
void addLife(Player& p) { p.lives += 1; }
// Piercing goes back to Spread.
void nextWeaponClass(Player& p) {
    p.weaponClass = static_cast<WeaponClass>((static_cast<int>(p.weaponClass) + 1) % kWeaponClassCount);
}

// clang-format off
constexpr ShopOffer kOffers[] = {
    {"UPGRADE WEAPON LVL",         300, boostPower},
    {"HYPER-THRUSTERS (+SPD)",     200, addThrusters},
    {"ENERGY CAPACITOR (-CD)",     250, addCapacitor},
    {"REPAIR / EXTRA LIFE  ",      400, addLife},
    {"SWITCH WEAPON CLASS ",       350, nextWeaponClass},
};
// clang-format on
static_assert(std::size(kOffers) == static_cast<int>(Key::Num5) - static_cast<int>(Key::Num1) + 1,
              "one offer for each number key the shop reads");

// Buys one offer if its key went down this frame and the purse covers it. The
// purse already holds what this frame's earlier purchases left, so it is the
// running total the offers are tested against.
bool tryBuy(Player& p, std::size_t place, const Input& in) {
    const ShopOffer& offer = kOffers[place];
    if (!in.pressed(offerKey(place)) || p.credits < offer.cost) return false;
    p.credits -= offer.cost;
    offer.buy(p);
    return true;
}

}  // namespace

std::span<const ShopOffer> shopOffers() { return kOffers; }

bool runShop(World& w, const Input& in) {
    bool bought = false;
    for (std::size_t place = 0; place < std::size(kOffers); ++place) bought = tryBuy(w.player, place, in) || bought;
    if (!bought && !in.pressed(Key::Space)) return false;
    w.cues.record(bought ? Cue::Purchase : Cue::MenuConfirm);
    return true;
}

bool buyContinue(World& w, const Input& in) {
    if (!in.pressed(Key::C) || w.player.credits < kContinueCost) return false;
    w.player.credits -= kContinueCost;
    w.player.lives = kContinueLives;
    w.cues.record(Cue::Continue);
    return true;
}
