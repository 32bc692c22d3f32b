// Where the logical picture goes in a window of any size, and the window's size at start.
#include "platform/letterbox.h"

#include <gtest/gtest.h>

namespace {

constexpr PixelSize kLogical{950, 900};

struct BoxCase {
    PixelSize out;
    PixelRect picture;
    bool identity;
    bool whole;
};

TEST(Letterbox, EveryWindowShapeGetsTheLargestCentredPicture) {
    const BoxCase cases[] = {
        {{950, 900}, {0, 0, 950, 900}, true, true},          // as created: drawn straight
        {{1900, 1800}, {0, 0, 1900, 1800}, false, true},     // 2x, crisp
        {{2850, 2700}, {0, 0, 2850, 2700}, false, true},     // 3x
        {{760, 720}, {0, 0, 760, 720}, false, false},        // 0.8x, filtered
        {{1280, 1024}, {100, 0, 1080, 1024}, false, false},  // a 5:4 screen: bars left and right
        {{1366, 768}, {278, 0, 810, 768}, false, false},     // a laptop in fullscreen
        {{950, 1200}, {0, 150, 950, 900}, false, true},      // taller: bars above and below, still 1x
        {{2000, 1800}, {50, 0, 1900, 1800}, false, true},    // 2x with bars
        {{951, 900}, {0, 0, 950, 900}, false, true},         // one column over: the odd pixel stays black
        {{1, 1}, {0, 0, 1, 0}, false, false},
    };
    for (const BoxCase& c : cases) {
        const PixelRect r = letterbox(c.out, kLogical);
        EXPECT_EQ(r, c.picture) << c.out.w << "x" << c.out.h << " -> " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_EQ(isIdentity(c.out, kLogical), c.identity) << c.out.w << "x" << c.out.h;
        EXPECT_EQ(isWholeScale(r, kLogical), c.whole) << c.out.w << "x" << c.out.h;
    }
}

struct FitCase {
    PixelSize usable;
    PixelSize window;
};

TEST(Letterbox, TheWindowShrinksAtStartOnlyWhereTheScreenCannotHoldIt) {
    const FitCase cases[] = {
        {{1920, 1080}, {950, 900}},                             // a large screen: the window as always
        {{950, 900}, {950, 900}},                               // exactly enough
        {{1366, 740}, {781, 740}},                              // a laptop under its panel: same shape, whole height
        {{1366, 899}, {948, 899}},  {{800, 1200}, {800, 757}},  // too narrow: the width decides
        {{0, 0}, {950, 900}},                                   // nothing known about the screen: as asked
    };
    for (const FitCase& c : cases) {
        const PixelSize s = fitWindow(kLogical, c.usable);
        EXPECT_EQ(s, c.window) << c.usable.w << "x" << c.usable.h << " -> " << s.w << "x" << s.h;
        EXPECT_LE(s.w * 900, s.h * 950 + 950) << "keeps the shape";
    }
}

// The window opens at the largest whole multiple the screen holds, in the screen's own
// units: a 4K screen at 200 % has 1920 x 1080 of them and gets 1x of them, 2x its pixels.
TEST(Letterbox, TheWindowOpensAtTheLargestWholeMultipleTheScreenHolds) {
    const FitCase cases[] = {
        {{1920, 1080}, {950, 900}},   {{1920, 1800}, {1900, 1800}}, {{3840, 2100}, {1900, 1800}},
        {{2850, 2700}, {2850, 2700}}, {{1366, 740}, {781, 740}},    {{0, 0}, {950, 900}},
    };
    for (const FitCase& c : cases) {
        const PixelSize s = openingSize(kLogical, c.usable);
        EXPECT_EQ(s, c.window) << c.usable.w << "x" << c.usable.h << " -> " << s.w << "x" << s.h;
    }
}

// Whole multiples only: crisp at the largest that fits, bars around it; a window too
// small for 1x still gets the whole picture, smaller.
TEST(Letterbox, WholeScalingTakesTheLargestWholeMultipleThatFits) {
    struct Case {
        PixelSize out;
        PixelRect picture;
    };
    const Case cases[] = {
        {{950, 900}, {0, 0, 950, 900}},      {{1899, 1799}, {474, 449, 950, 900}},
        {{1920, 1080}, {485, 90, 950, 900}}, {{3840, 2160}, {970, 180, 1900, 1800}},
        {{475, 450}, {0, 0, 475, 450}},
    };
    for (const Case& c : cases) {
        const PixelRect r = wholeLetterbox(c.out, kLogical);
        EXPECT_EQ(r, c.picture) << c.out.w << "x" << c.out.h;
        if (r.w >= 950) {
            EXPECT_TRUE(isWholeScale(r, kLogical));
        }
    }
}

}  // namespace
