// How the starfield and the divider are drawn.
#include <gtest/gtest.h>

#include <vector>

#include "render/backdrop.h"
#include "render_test_support.h"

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

// The stars are the sky behind the field, not the field: one by the divider, or
// one shaken across it, is drawn whole and after the divider, so it shows over it.
TEST(Backdrop, StarsByTheDividerAreDrawnWholeOverIt) {
    World w;
    w.stars = {{698, 10, 135, 3, 3, {100, 180, 255}}, {699, 20, 45, 1, 1, {255, 255, 255}}};
    const Colour blue{100, 180, 255, 255}, white{255, 255, 255, 255}, divider{45, 60, 100, 255};
    const struct {
        float shakeX;
        Rect nearStar, farStar;
    } cases[] = {
        {0, {698, 10, 3, 3}, {699, 20, 1, 1}},
        {2, {698 + 0.9f * 2, 10, 3, 3}, {699 + 0.3f * 2, 20, 1, 1}},  // pushed past the divider's edge
        {-9, {698 - 0.9f * 9, 10, 3, 3}, {699 - 0.3f * 9, 20, 1, 1}},
    };
    for (const auto& c : cases) {
        DrawList out;
        drawBackdrop(out, w, c.shakeX, 0);
        EXPECT_EQ(paintedOf(out), (std::vector<Cmd>{paintedFill(divider, {700, 0, 3, 900}),
                                                    paintedFill(blue, c.nearStar), paintedFill(white, c.farStar)}))
            << "shake " << c.shakeX;
    }
}

}  // namespace
