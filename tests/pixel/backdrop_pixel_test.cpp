// The backdrop through the real SDL: dummy video driver, software renderer, read back.
#include <gtest/gtest.h>

#include "core/world.h"
#include "platform/platform.h"
#include "render/backdrop.h"
#include "render/render.h"

namespace {

// Draws a world holding two stars into a DrawList, replays it on a real Platform and compares
// single pixels of the result. Expected colours are packed here as opaque ARGB, so 6, 8, 18
// becomes 0xFF060812.
std::uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

TEST(BackdropPixels, ClearColourDividerAndAStarWhereTheWorldSaysItIs) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", 950, 900));
    World w;
    w.stars.push_back({100, 200, 45, 1, 1, {255, 255, 255}});
    w.stars.push_back({300, 400, 135, 3.5f, 3, {100, 180, 255}});
    DrawList list;
    drawBackdrop(list, w, 0, 0);
    platform.replay(list);
    const std::vector<std::uint32_t> px = platform.readPixels();
    // Guards the unchecked indexing below, where rows of 950 pixels follow each other: (701, 450)
    // is element 428201.
    ASSERT_EQ(px.size(), 950u * 900u);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 950 + static_cast<std::size_t>(x)]; };
    EXPECT_EQ(at(5, 5), argb(6, 8, 18));
    EXPECT_EQ(at(701, 450), argb(45, 60, 100));
    // Two pixels right of the divider sample the clear colour must be back, which bounds the
    // line's width on that side.
    EXPECT_EQ(at(703, 450), argb(6, 8, 18));
    EXPECT_EQ(at(100, 200), argb(255, 255, 255));
    // The first star must not spill into the next pixel, while the second must still show its
    // colour two pixels right of and below its position.
    EXPECT_EQ(at(101, 200), argb(6, 8, 18));
    EXPECT_EQ(at(302, 402), argb(100, 180, 255));
}

// A star at the field's right edge is the sky, drawn after the divider: it shows
// whole, over the divider's first two columns, and the divider goes on beside it.
TEST(BackdropPixels, AStarByTheDividerShowsWholeOverIt) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", 950, 900));
    World w;
    w.stars.push_back({699, 600, 135, 3, 3, {100, 180, 255}});
    DrawList list;
    drawBackdrop(list, w, 0, 0);
    platform.replay(list);
    const std::vector<std::uint32_t> px = platform.readPixels();
    ASSERT_EQ(px.size(), 950u * 900u);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 950 + static_cast<std::size_t>(x)]; };
    for (int y = 600; y < 603; ++y) {
        for (int x = 699; x < 702; ++x) EXPECT_EQ(at(x, y), argb(100, 180, 255)) << x << ',' << y;
        EXPECT_EQ(at(702, y), argb(45, 60, 100)) << y;
    }
    EXPECT_EQ(at(700, 603), argb(45, 60, 100));
}

}  // namespace
