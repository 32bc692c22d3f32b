// The batched replay against the plain one (one SDL call per command, kept for
// exactly this) on the renderer this process gets: every benchmark scene and a
// few small lists that reach the edges, compared pixel for pixel. CTest runs it
// on the software renderer (dummy video) and on the default renderer of an Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/states.h"
#include "platform/platform.h"
#include "platform/sdl_shim.h"
#include "render/drawlist.h"
#include "render/render.h"
#include "scenes.h"

namespace {

constexpr int kWidth = 950;
constexpr int kHeight = 900;

struct Difference {
    std::size_t pixels = 0;  // that differ between the two pictures
    int x = -1, y = -1;      // the first of them
    std::uint32_t plain = 0, batched = 0;
};

std::ostream& operator<<(std::ostream& os, const Difference& d) {
    return os << d.pixels << " pixels differ, first at (" << d.x << ", " << d.y << "): plain " << std::hex << d.plain
              << ", batched " << d.batched << std::dec;
}

// One window for the whole suite: a GL context is slow to make.
class ReplayMatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform_ = new Platform;
        opened_ = platform_->open("Quorix Release - SDL3", kWidth, kHeight);
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(opened_) << "no window and renderer"; }

    // Fills the target with a colour no list here draws, so a replay that
    // leaves pixels alone cannot pass for one that drew them.
    static void poison() {
        DrawList l;
        l.setColour(255, 0, 255);
        l.clearTarget();
        platform_->replayPlain(l);
    }

    static std::vector<std::uint32_t> plainPicture(const DrawList& list) {
        poison();
        platform_->replayPlain(list);
        return platform_->readPixels();
    }
    static std::vector<std::uint32_t> batchedPicture(const DrawList& list) {
        poison();
        platform_->replay(list);
        return platform_->readPixels();
    }

    static Difference compare(const std::vector<std::uint32_t>& plain, const std::vector<std::uint32_t>& batched) {
        Difference d;
        for (std::size_t i = 0; i < plain.size() && i < batched.size(); ++i) {
            if (plain[i] == batched[i]) continue;
            if (d.pixels++ == 0) {
                d.x = static_cast<int>(i % kWidth), d.y = static_cast<int>(i / kWidth);
                d.plain = plain[i], d.batched = batched[i];
            }
        }
        return d;
    }

    // Asserts both pictures are whole and equal, and that the list drew more than its clear.
    static void expectSamePicture(const DrawList& list, std::size_t minDrawn) {
        const auto plain = plainPicture(list);
        const auto batched = batchedPicture(list);
        ASSERT_EQ(plain.size(), std::size_t{kWidth} * kHeight);
        ASSERT_EQ(batched.size(), plain.size());
        std::size_t drawn = 0;
        for (std::uint32_t p : plain) drawn += p != plain.front();
        EXPECT_GE(drawn, minDrawn) << "the list draws too little to tell the replays apart";
        const Difference d = compare(plain, batched);
        EXPECT_EQ(d.pixels, 0u) << d;
    }

    static Platform* platform_;
    static bool opened_;
};

Platform* ReplayMatch::platform_ = nullptr;
bool ReplayMatch::opened_ = false;

// The run asked to cover a hardware renderer really got one, not the software fallback.
TEST_F(ReplayMatch, RunsOnTheRendererAskedFor) {
    const char* want = std::getenv("QUORIX_EXPECT_HARDWARE_RENDERER");
    if (!want || std::strcmp(want, "1") != 0) GTEST_SKIP() << "no renderer asked for";
    EXPECT_STRNE(platform_->rendererName(), "software");
}

// Each benchmark scene's frame, built the way the benchmark builds it.
TEST_F(ReplayMatch, EveryBenchmarkSceneGivesThePlainReplaysPixels) {
    for (const Scene& sc : buildScenes()) {
        SCOPED_TRACE(sc.name);
        World world = sc.world;
        FrameClock clock{1000};
        Shake shake;
        DrawList list;
        runFrame(world, clock, 1016, sc.input, shake);
        renderFrame(list, world, {}, shake.x, shake.y, stateRow(world.state).screen);
        expectSamePicture(list, 5000);
    }
}

struct SmallList {
    const char* name;
    void (*build)(DrawList&);
};

void cleared(DrawList& l) {
    l.setColour(6, 8, 18);
    l.clearTarget();
}

const SmallList kSmallLists[] = {
    {"translucent and invisible text over fills",
     [](DrawList& l) {
         cleared(l);
         l.setColour(255, 255, 255);
         l.fillRect(90, 90, 200, 30);
         l.setColour(255, 0, 0, 128);
         l.text(100, 100, "HALF RED OVER WHITE");
         l.setColour(0, 255, 0, 0);
         l.text(100, 104, "NOT SEEN AT ALL");
         l.setColour(0, 0, 255, 1);
         l.text(100, 108, "BARELY SEEN");
     }},
    {"bytes outside the printable range",
     [](DrawList& l) {
         cleared(l);
         l.setColour(200, 220, 255);
         l.text(40, 40, "\x01\x02\x1f\x7f CONTROL");
         l.text(40, 60, "LATIN \xc3\xa9\xc3\xbc AND \xb0\xdb");
         l.text(40, 80, "PLAIN AGAIN");
     }},
    {"a clear in the middle of runs",
     [](DrawList& l) {
         cleared(l);
         l.setColour(255, 200, 0);
         l.fillRect(0, 0, 400, 400);
         l.text(10, 10, "GONE");
         l.setColour(20, 40, 60);
         l.clearTarget();
         l.setColour(0, 255, 200);
         l.text(300, 300, "AFTER THE CLEAR");
         l.fillRect(300, 320, 50, 5);
     }},
    {"fractional and partly outside positions",
     [](DrawList& l) {
         cleared(l);
         l.setColour(255, 255, 255);
         l.fillRect(10.5f, 20.25f, 3.75f, 2.5f);
         l.fillRect(-4.5f, 100.7f, 20.2f, 9.9f);
         l.fillRect(940.6f, 890.4f, 30, 30);
         l.setColour(255, 120, 180, 200);
         l.fillRect(30.3f, 30.6f, 0.4f, 0.4f);
         l.setColour(255, 255, 0);
         l.text(100.9f, 200.99f, "+1600");
         l.text(-3.5f, 300.5f, "OFF THE LEFT EDGE");
         l.text(930.2f, 895.7f, "OFF THE CORNER");
     }},
    {"fills and texts overlapping in order, colours changing",
     [](DrawList& l) {
         cleared(l);
         for (int i = 0; i < 12; ++i) {
             const auto v = static_cast<std::uint8_t>(40 + 17 * i);
             l.setColour(v, static_cast<std::uint8_t>(255 - v), 128, static_cast<std::uint8_t>(i % 3 ? 255 : 150));
             l.fillRect(50.0f + 6 * i, 500, 40, 40);
             l.text(45.0f + 6 * i, 510, "XX");
             l.setColour(static_cast<std::uint8_t>(255 - v), v, 0);
             l.text(48.0f + 6 * i, 514, "O");
         }
     }},
    {"opaque fills of widths round the ones drawn in strips, at fractional places",
     [](DrawList& l) {
         cleared(l);
         const float widths[] = {0.3f, 14.9f, 15, 15.99f, 16, 16.5f, 17, 30, 31.7f, 36, 45, 180, 255.5f, 256, 300};
         float y = 2.6f;
         for (const float w : widths) {
             l.setColour(255, static_cast<std::uint8_t>(w), 60);
             l.fillRect(7.7f, y, w, 5.5f);
             l.fillRect(-9.4f, y + 7, w, 0.6f);
             l.setColour(0, 40, 255, 128);  // a blended one over it shows where the strips end
             l.fillRect(12.5f, y + 2, 40, 3);
             y += 11.3f;
         }
     }},
    {"translucent fills stacked",
     [](DrawList& l) {
         cleared(l);
         const std::uint8_t alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
         for (int i = 0; i < 8; ++i) {
             l.setColour(255, 120, 180, alphas[i]);
             l.fillRect(600.0f + 10 * i, 600.0f + 7 * i, 80, 60);
             l.setColour(0, 200, 255, alphas[7 - i]);
             l.fillRect(610.0f + 10 * i, 605.0f + 7 * i, 70, 50);
         }
     }},
    {"the whole printable font in several colours",
     [](DrawList& l) {
         cleared(l);
         std::string all;
         for (char c = ' '; c <= '~'; ++c) all += c;
         const Colour colours[] = {{255, 255, 255, 255}, {0, 255, 200, 255}, {255, 60, 60, 255}, {90, 90, 255, 180}};
         float y = 700;
         for (const Colour& c : colours) {
             l.setColour(c);
             l.text(5, y, all);
             y += 9;
         }
     }},
};

TEST_F(ReplayMatch, SmallListsGiveThePlainReplaysPixels) {
    for (const SmallList& s : kSmallLists) {
        SCOPED_TRACE(s.name);
        DrawList list;
        s.build(list);
        expectSamePicture(list, 20);
    }
}

// Strings kept between frames: each frame shows some strings of the last one,
// some new ones of other lengths (so lines are taken over by shorter and
// longer strings), and one frame more strings than there are lines for.
TEST_F(ReplayMatch, StringsChangingFromFrameToFrameKeepThePlainReplaysPixels) {
    const int counts[] = {40, 90, 60, 200, 30, 120};
    int frame = 0;
    for (const int count : counts) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        DrawList list;
        cleared(list);
        for (int i = 0; i < count; ++i) {
            const int n = i % 2 ? i * 7 : (frame * 1000 + i) * 13;  // odd ones again every frame
            std::string s = "+";  // appended, not prefixed: g++ 12 warns wrongly on "+" + string
            s += std::to_string(n);
            if (i % 5 == 0) s += " COMBO X" + std::to_string(frame + 2);
            list.setColour(static_cast<std::uint8_t>(60 + i), 255, static_cast<std::uint8_t>(250 - i),
                           static_cast<std::uint8_t>(i % 4 ? 255 : 160));
            list.text(static_cast<float>(5 + i / 45 * 200), static_cast<float>(5 + i % 45 * 19), s);
        }
        expectSamePicture(list, 1000);
        ++frame;
    }
}

// A renderer that loses its target textures loses the kept strings with them:
// each string is drawn again, not copied from a blank texture.
TEST_F(ReplayMatch, StringsAreDrawnAgainAfterTheRendererLosesItsTextures) {
    DrawList list;
    cleared(list);
    list.setColour(255, 255, 255);
    list.text(100, 100, "SCORE 248600");
    list.text(100, 120, "WAVE 9");
    (void)batchedPicture(list);  // the strings now have their lines
    SDL_Event lost{};
#if QUORIX_SDL_MAJOR == 3
    lost.type = SDL_EVENT_RENDER_TARGETS_RESET;
#else
    lost.type = SDL_RENDER_TARGETS_RESET;
#endif
    ASSERT_TRUE(SDL_PushEvent(&lost) > 0);
    Input in;
    platform_->pollInput(in);
    expectSamePicture(list, 100);
}

// A replay leaves the renderer as the plain one does: the last colour set and
// blended drawing, so whatever draws next (here a list that sets no colour
// of its own) sees the same state.
TEST_F(ReplayMatch, LeavesTheLastColourAndBlendingForWhatDrawsNext) {
    DrawList first;
    cleared(first);
    first.setColour(255, 255, 255);
    first.fillRect(0, 0, 100, 100);
    first.text(120, 10, "OPAQUE FIRST");
    first.setColour(0, 255, 0, 100);  // translucent last
    DrawList next;
    next.fillRect(50, 50, 100, 100);
    next.text(60, 60, "BLENDED NEXT");

    poison();
    platform_->replayPlain(first);
    platform_->replayPlain(next);
    const auto plain = platform_->readPixels();
    poison();
    platform_->replay(first);
    platform_->replayPlain(next);
    const auto batched = platform_->readPixels();
    ASSERT_EQ(plain.size(), std::size_t{kWidth} * kHeight);
    const Difference d = compare(plain, batched);
    EXPECT_EQ(d.pixels, 0u) << d;
}

// A window too small for the picture (a screen smaller than the game, as the
// dummy video driver's is) draws each list into a picture of logical size first;
// a clear there covers the whole picture, not the window's smaller part of it,
// and nothing the replay does on the way moves the drawing off the picture.
TEST(ReplayIntoAScaledPicture, ClearAndTextLandOnTheWholePicture) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", kWidth, kHeight));
    platform.fitToScreen();
    DrawList poison;  // every picture pixel, by a fill rather than the clear under test
    poison.setColour(255, 0, 255);
    poison.fillRect(0, 0, kWidth, kHeight);
    platform.present(poison);
    if (platform.readPixels().size() == std::size_t{kWidth} * kHeight) GTEST_SKIP() << "the screen holds the window";
    DrawList cleared;
    cleared.setColour(6, 8, 18);
    cleared.clearTarget();
    cleared.setColour(0, 255, 0);  // text too, new to the replay: whatever it makes, it draws into the picture
    cleared.text(20, 850, "IN THE PICTURE");
    platform.present(cleared);
    const auto window = platform.readPixels();
    ASSERT_FALSE(window.empty());
    std::size_t tinted = 0, text = 0;  // a scaled magenta pixel shows in red and blue
    for (const std::uint32_t p : window) {
        tinted += ((p >> 16) & 0xff) > 40 || (p & 0xff) > 40;
        text += ((p >> 8) & 0xff) > 100;
    }
    EXPECT_EQ(tinted, 0u) << "of " << window.size() << " window pixels";
    EXPECT_GT(text, 20u) << "the text did not reach the window through the picture";
}

}  // namespace
