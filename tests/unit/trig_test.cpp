#include "core/trig.h"

#include <gtest/gtest.h>

namespace {

// Kill-burst headings (degrees times the burst's single-precision step) where glibc's
// sinf or cosf rounds the other way from MinGW's. Every build must give these exact
// floats, or one seed plays two games.
struct Heading {
    int degrees;
    float sine, cosine;
};
const Heading kHeadings[] = {
    {153, 0x1.d0e35cp-2f, -0x1.c831e4p-1f},
    {162, 0x1.3c6f7ep-2f, -0x1.e6f0cap-1f},
    {253, -0x1.e9a0a4p-1f, -0x1.2b646p-2f},
};

TEST(Trig, GivesTheSameFloatsAsEveryOtherBuild) {
    for (const Heading& h : kHeadings) {
        const float angle = static_cast<float>(h.degrees) * 0.017453279f;
        EXPECT_EQ(sinOf(angle), h.sine) << h.degrees;
        EXPECT_EQ(cosOf(angle), h.cosine) << h.degrees;
    }
}

}  // namespace
