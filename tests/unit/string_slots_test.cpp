// The lines of the replay's string texture: which string is drawn where, and
// when a line must be drawn again.
#include "platform/string_slots.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::string nth(int i) {
    std::string s = "+";  // appended: g++ 12 warns wrongly on "+" + string in a Release build
    s += std::to_string(i);
    return s;
}

TEST(StringSlots, AStringKeepsItsLineAndIsDrawnOnlyTheFirstTime) {
    StringSlots slots;
    slots.beginFrame();
    const StringSlots::Found score = slots.find("SCORE 248600");
    const StringSlots::Found wave = slots.find("WAVE 9");
    EXPECT_TRUE(score.fresh);
    EXPECT_TRUE(wave.fresh);
    EXPECT_NE(score.slot, wave.slot);
    const StringSlots::Found again = slots.find("SCORE 248600");  // twice in one frame
    EXPECT_EQ(again.slot, score.slot);
    EXPECT_FALSE(again.fresh);
    for (int frame = 0; frame < 3; ++frame) {
        slots.beginFrame();
        const StringSlots::Found later = slots.find("SCORE 248600");
        EXPECT_EQ(later.slot, score.slot);
        EXPECT_FALSE(later.fresh);
    }
    // A string that only shares a prefix, or only its length, is another string.
    slots.beginFrame();
    EXPECT_TRUE(slots.find("SCORE 24860").fresh);
    EXPECT_TRUE(slots.find("SCORE 248601").fresh);
}

TEST(StringSlots, ANewStringTakesTheLineUnusedLongest) {
    StringSlots slots;
    for (int i = 0; i < StringSlots::kSlots; ++i) {  // one string a frame fills every line
        slots.beginFrame();
        ASSERT_TRUE(slots.find(nth(i)).fresh);
    }
    slots.beginFrame();
    const int first = slots.find(nth(0)).slot;  // shown again: now the newest
    const StringSlots::Found next = slots.find("NEW");
    EXPECT_TRUE(next.fresh);
    slots.beginFrame();
    EXPECT_FALSE(slots.find(nth(0)).fresh) << "a string shown last frame was given away";
    EXPECT_EQ(slots.find(nth(0)).slot, first);
    EXPECT_FALSE(slots.find(nth(2)).fresh) << "only as many lines as needed are taken";
    EXPECT_TRUE(slots.find(nth(1)).fresh) << "the string unused longest should have lost its line";
}

TEST(StringSlots, AFrameWithMoreStringsThanLinesKeepsEveryLineItGave) {
    StringSlots slots;
    slots.beginFrame();
    std::set<int> lines;
    for (int i = 0; i < StringSlots::kSlots; ++i) {
        const StringSlots::Found f = slots.find(nth(i));
        ASSERT_TRUE(f.fresh);
        lines.insert(f.slot);
    }
    EXPECT_EQ(lines.size(), std::size_t{StringSlots::kSlots});
    EXPECT_EQ(slots.find("ONE TOO MANY").slot, -1);
    for (int i = 0; i < StringSlots::kSlots; ++i) {  // still where they were drawn
        const StringSlots::Found f = slots.find(nth(i));
        EXPECT_FALSE(f.fresh);
        EXPECT_TRUE(lines.count(f.slot));
    }
    slots.beginFrame();
    EXPECT_TRUE(slots.find("ONE TOO MANY").fresh) << "the next frame has room again";
}

TEST(StringSlots, OnlyStringsThatFitALineGetOne) {
    StringSlots slots;
    slots.beginFrame();
    EXPECT_GE(slots.find(std::string(StringSlots::kMaxChars, 'W')).slot, 0);
    EXPECT_EQ(slots.find(std::string(StringSlots::kMaxChars + 1, 'W')).slot, -1);
}

TEST(StringSlots, ForgettingDrawsEveryStringAgain) {
    StringSlots slots;
    slots.beginFrame();
    slots.find("PAUSED");
    slots.forget();
    slots.beginFrame();
    EXPECT_TRUE(slots.find("PAUSED").fresh);
}

}  // namespace
