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

}  // namespace
