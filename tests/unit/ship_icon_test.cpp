// The ship icon: which parts it shows, where on the canvas, and the pixels at every
// icon size, including the shares of pixels that a part's edge only half covers.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "render/ship_icon.h"

namespace {

constexpr Colour kFlame{255, 140, 40, 255};  // at full strength, not flickering
constexpr Colour kWing{70, 130, 180, 255};
constexpr Colour kBody{0, 220, 255, 255};
constexpr Colour kCockpit{220, 240, 255, 255};
constexpr Colour kGunTip{255, 255, 100, 255};
constexpr Colour kBare{0, 0, 0, 0};

Colour pixel(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(ShipIcon, ShowsTheShipWithoutItsHaloCentredOnTheCanvas) {
    // The default 48 x 36 ship spans 48 x 42 with its flames: 8 units spare left and
    // right, 11 above and below.
    const std::vector<IconRect> expected = {
        {{18, 43, 6, 10}, kFlame}, {{40, 43, 6, 10}, kFlame},   {{8, 21, 14, 18}, kWing},   {{42, 21, 14, 18}, kWing},
        {{26, 11, 12, 32}, kBody}, {{28, 17, 8, 12}, kCockpit}, {{14, 13, 3, 10}, kGunTip}, {{47, 13, 3, 10}, kGunTip},
    };
    const std::vector<IconRect> rects = shipIconRects();
    ASSERT_EQ(rects.size(), expected.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].rect, expected[i].rect) << "part " << i;
        EXPECT_EQ(rects[i].colour, expected[i].colour) << "part " << i;
    }
}

TEST(ShipIcon, EveryPartLandsOnItsPixelsAtEverySize) {
    // Points in canvas units, each well inside one part (or outside all of them).
    struct Probe {
        float u, v;
        Colour colour;
        const char* what;
    };
    const Probe probes[] = {
        {32, 23, kCockpit, "cockpit"},
        {32, 36, kBody, "body below the cockpit"},
        {15, 30, kWing, "left wing"},
        {49, 30, kWing, "right wing"},
        {15, 15, kGunTip, "left gun tip"},
        {48, 15, kGunTip, "right gun tip"},
        {21, 48, kFlame, "left flame"},
        {43, 48, kFlame, "right flame"},
        {2, 2, kBare, "corner"},
        {24, 30, kBare, "gap between wing and body"},
        {32, 58, kBare, "between the flames"},
    };
    for (int size : {32, 64, 128, 256}) {
        const auto rgba = rasteriseShipIcon(size);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size) * size * 4);
        const float k = size / kIconCanvas;
        for (const Probe& p : probes) {
            const int x = static_cast<int>(p.u * k), y = static_cast<int>(p.v * k);
            EXPECT_EQ(pixel(rgba, size, x, y), p.colour) << p.what << " at " << size << " px";
        }
    }
}

TEST(ShipIcon, WholeCanvasUnitsGiveHardEdgesFromSixtyFourPixelsUp) {
    for (int size : {64, 128, 256}) {
        const auto rgba = rasteriseShipIcon(size);
        std::set<int> alphas;
        for (std::size_t i = 3; i < rgba.size(); i += 4) alphas.insert(rgba[i]);
        EXPECT_EQ(alphas, (std::set<int>{0, 255})) << size << " px";
    }
}

TEST(ShipIcon, HalfCoveredPixelsAtThirtyTwoBlendByArea) {
    // At 32 px a canvas unit is half a pixel, so the 3-unit gun tip and the wing's
    // odd edges cover some pixels by half.
    struct Case {
        int x, y;
        Colour colour;
        const char* what;
    };
    const Case cases[] = {
        {8, 8, {255, 255, 100, 128}, "right half of the left gun tip"},
        {5, 10, {70, 130, 180, 128}, "top edge of the left wing"},
        {5, 19, {70, 130, 180, 128}, "bottom edge of the left wing"},
        // Half the tip over half the wing: the tip covers 1/2, the wing 1/2 of the rest.
        {8, 10, {193, 213, 127, 191}, "gun tip's edge over the wing's edge"},
    };
    const auto rgba = rasteriseShipIcon(32);
    for (const Case& c : cases) EXPECT_EQ(pixel(rgba, 32, c.x, c.y), c.colour) << c.what;
}

TEST(ShipIcon, NoPictureForASizeBelowOne) {
    EXPECT_TRUE(rasteriseShipIcon(0).empty());
    EXPECT_TRUE(rasteriseShipIcon(-4).empty());
}

}  // namespace
