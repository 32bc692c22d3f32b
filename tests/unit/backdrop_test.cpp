// How the starfield and the divider are drawn.
#include <gtest/gtest.h>

#include "render/backdrop.h"

namespace {

TEST(Backdrop, ClearsThenDividerThenStarsShakenByLayer) {
    World w;
    w.stars = {
        {100, 200, 45, 1, 1, {255, 255, 255}},
        {300, 400, 135, 3.5f, 3, {100, 180, 255}},
    };
    DrawList out;
    drawBackdrop(out, w, -6, 5);
    const auto& c = out.commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].op, DrawOp::SetColour);
    EXPECT_EQ(c[0].colour, (Colour{6, 8, 18, 255}));
    EXPECT_EQ(c[1].op, DrawOp::Clear);
    EXPECT_EQ(c[2].colour, (Colour{45, 60, 100, 255}));
    EXPECT_EQ(c[3].rect, (Rect{700, 0, 3, 900}));  // the divider does not shake
    EXPECT_EQ(c[4].colour, (Colour{255, 255, 255, 255}));
    EXPECT_EQ(c[5].rect, (Rect{100 + 0.3f * -6, 200 + 0.3f * 5, 1, 1}));
    EXPECT_EQ(c[6].colour, (Colour{100, 180, 255, 255}));
    EXPECT_EQ(c[7].rect, (Rect{300 + 0.9f * -6, 400 + 0.9f * 5, 3.5f, 3.5f}));
    EXPECT_NEAR(c[7].rect.x, 294.6f, 1e-4f);  // a near star moves 5.4 px for a shake of -6
}

// Stars belong to the field: a near one shaken across the divider is cut there,
// and one shaken past it is left out, so the divider and the panel stay clear.
TEST(Backdrop, StarsAreCutAtTheDivider) {
    World w;
    w.stars = {{698, 10, 135, 3, 3, {100, 180, 255}}, {699, 20, 135, 3, 3, {100, 180, 255}}};
    DrawList out;
    drawBackdrop(out, w, 2, 0);
    const auto& c = out.commands();
    ASSERT_EQ(c.size(), 6u);  // clear, divider, the first star: the second one starts at 700.8
    EXPECT_EQ(c[5].rect, (Rect{698 + 0.9f * 2, 10, 700 - (698 + 0.9f * 2), 3}));
    out.clear();
    drawBackdrop(out, w, 0, 0);
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[5].rect, (Rect{698, 10, 2, 3}));
    EXPECT_EQ(c[7].rect, (Rect{699, 20, 1, 3}));
}

}  // namespace
