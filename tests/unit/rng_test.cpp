#include "core/rng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/world.h"

namespace {

std::vector<int> draws(Rng rng, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.next());
    return out;
}

// Seeds at the edges of the seeding arithmetic: 0 (taken as 1), the largest
// positive 32-bit value, and seeds whose top bit makes the first word negative.
const unsigned kSeeds[] = {0u, 1u, 2u, 42u, 20240601u, 2147483647u, 2147483648u, 3000000000u, 4294967295u};

#ifdef __GLIBC__
// The game's draws are the C library's on the platform they are taken from.
TEST(Rng, GivesTheCLibrarysRandSequence) {
    for (unsigned seed : kSeeds) {
        std::srand(seed);
        std::vector<int> libc;
        for (int i = 0; i < 5000; ++i) libc.push_back(std::rand());
        EXPECT_EQ(draws(Rng::seeded(seed), 5000), libc) << "seed " << seed;
    }
    std::srand(1);
    EXPECT_EQ(draws(Rng{}, 100), draws(Rng::seeded(1), 100)) << "unseeded starts as seed 1";
}
#endif

// The same values where the C library differs (Windows' rand() stops at 32767):
// the first draws of the C library's rand() on Linux.
TEST(Rng, KnownFirstDrawsHoldOnEveryPlatform) {
    const struct {
        unsigned seed;
        std::vector<int> first;
    } cases[] = {
        {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
        {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
        {42, {71876166, 708592740, 1483128881, 907283241, 442951012}},
    };
    for (const auto& c : cases) EXPECT_EQ(draws(Rng::seeded(c.seed), 5), c.first) << "seed " << c.seed;
}

TEST(Rng, DrawsStayInRange) {
    for (unsigned seed : kSeeds) {
        for (int d : draws(Rng::seeded(seed), 20000)) ASSERT_TRUE(d >= 0 && d <= Rng::kMax) << seed;
    }
}

// The generator is part of the World: a copied World goes on with the same draws
// as the original, and draws in one do not move the other.
TEST(Rng, ACopiedWorldDrawsAsTheOriginalDoes) {
    World w;
    w.rng = Rng::seeded(7);
    for (int i = 0; i < 100; ++i) w.rng.next();
    World copy = w;
    const std::vector<int> ahead = draws(w.rng, 50);
    for (int i = 0; i < 10; ++i) w.rng.next();
    EXPECT_EQ(draws(copy.rng, 50), ahead);
}

}  // namespace
