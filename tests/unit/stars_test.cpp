// The starfield: its classes and colours, its draws and the wrap.
#include <gtest/gtest.h>

#include "render/drawlist.h"
#include "sim/stars.h"

namespace {

struct StarCase {
    int index;
    int layer;
    float speed;
    float size;
    Colour colour;
};

// The indices sit on both ends of each class: 0 to 89 is layer 1, 90 to 139 layer 2, 140 to 179
// layer 3. The colours fit multiples of 5 being blue and other multiples of 7 violet, so 35,
// divisible by both, pins down that blue wins.
TEST(Starfield, ClassAndColourByCreationIndex) {
    const Colour blue{100, 180, 255, 255}, violet{120, 100, 220, 255}, white{255, 255, 255, 255};
    const StarCase cases[] = {
        {0, 1, 45, 1, blue},       {1, 1, 45, 1, white},      {7, 1, 45, 1, violet},      {35, 1, 45, 1, blue},
        {89, 1, 45, 1, white},     {90, 2, 90, 2, blue},      {98, 2, 90, 2, violet},     {139, 2, 90, 2, white},
        {140, 3, 135, 3.5f, blue}, {175, 3, 135, 3.5f, blue}, {179, 3, 135, 3.5f, white},
    };
    World w;
    createStarfield(w);
    ASSERT_EQ(w.stars.size(), 180u);
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.index);
        const Star& s = w.stars[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(s.layer, c.layer);
        EXPECT_EQ(s.speed, c.speed);
        EXPECT_EQ(s.size, c.size);
        // Only r, g and b come from the star; the 255 fills in alpha so that whole Colours can be
        // compared.
        EXPECT_EQ((Colour{s.colour.r, s.colour.g, s.colour.b, 255}), c.colour);
    }
}

TEST(Starfield, CreationDrawsXThenYForEveryStar) {
    // A second generator with the same seed replays the draws by hand, so one extra, missing or
    // swapped draw shifts the values that follow.
    Rng hand = Rng::seeded(4242);
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 180; ++i) {
        // Separate statements fix x before y; as arguments of one call the two draws could run in
        // either order.
        const int x = hand.next() % 700;
        const int y = hand.next() % 900;
        expected.emplace_back(x, y);
    }
    World w;
    w.rng = Rng::seeded(4242);
    createStarfield(w);
    for (std::size_t i = 0; i < 180; ++i) {
        EXPECT_EQ(w.stars[i].x, static_cast<float>(expected[i].first));
        EXPECT_EQ(w.stars[i].y, static_cast<float>(expected[i].second));
    }
}

TEST(Starfield, ScrollWrapsOnlyPastTheBottomWithAFreshColumn) {
    World w;
    w.stars = {
        {10, 855, 45, 1, 1, {255, 255, 255}},  // reaches exactly 900: stays
        {20, 899, 90, 2, 2, {255, 255, 255}},  // passes 900: wraps to 0 with a new x
        {30, 100, 135, 3.5f, 3, {255, 255, 255}},
    };
    w.rng = Rng::seeded(77);
    // Copied before the scroll, so it predicts the column without advancing the world's generator.
    Rng hand = w.rng;
    const int freshX = hand.next() % 700;
    // With dt 1 each star moves by its speed: 855 + 45 = 900, 899 + 90 = 989, 100 + 135 = 235.
    scrollStars(w, 1.0f);
    EXPECT_EQ(w.stars[0].y, 900);
    EXPECT_EQ(w.stars[0].x, 10);
    EXPECT_EQ(w.stars[1].y, 0);  // the overshoot is dropped
    EXPECT_EQ(w.stars[1].x, static_cast<float>(freshX));
    EXPECT_EQ(w.stars[2].y, 235);
    EXPECT_EQ(w.rng.next(), hand.next());  // exactly one draw, for the one wrap

    const Rng untouched = w.rng;
    scrollStars(w, 0);  // hit-stop: nothing moves, nothing is drawn
    EXPECT_EQ(w.stars[2].y, 235);
    EXPECT_EQ(w.rng.words, untouched.words);
}

TEST(Starfield, LongFrameLandsAWrappedStarAtTheTop) {
    World w;
    w.stars = {{10, 500, 135, 3.5f, 3, {255, 255, 255}}};
    // 500 + 135 * 5 = 1175; carrying the overshoot over would give 275, not 0.
    scrollStars(w, 5.0f);
    EXPECT_EQ(w.stars[0].y, 0);
}

}  // namespace
