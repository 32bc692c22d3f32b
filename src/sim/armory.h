// Where credits are spent: the shop after each boss and the paid continue. The
// offers and the continue's price are read by the screens too, so what the player
// is told is what the shop charges.
#pragma once

#include <cstddef>
#include <span>

#include "core/input.h"
#include "core/world.h"

// One offer of the shop. Its place in the list is its key: the first offer is
// bought with 1, the fifth with 5, and the screen numbers them the same way.
struct ShopOffer {
    const char* label;  // padded as the screen aligns the prices
    int cost;
    void (*buy)(Player&);
};

// The offers in the order they are tested and listed.
std::span<const ShopOffer> shopOffers();

// The number key that buys the offer at that place in the list.
inline Key offerKey(std::size_t place) {
    return static_cast<Key>(static_cast<int>(Key::Num1) + static_cast<int>(place));
}

inline constexpr int kContinueCost = 500;
inline constexpr int kContinueLives = 2;  // set, not added: a continue is a fresh pair of lives

// The shop screen: every offer whose key went down this frame is bought, in
// order 1 to 5, while the credits last; true when a purchase or Space leaves it.
bool runShop(World& w, const Input& in);

// The continue of the game-over screen: with C pressed and the credits, pays and
// sets the lives; true when a continue was bought, and the game is to be resumed.
bool buyContinue(World& w, const Input& in);
