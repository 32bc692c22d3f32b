// Whole frames through the real SDL (dummy video driver, software renderer), read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/states.h"
#include "core/world.h"
#include "platform/platform.h"
#include "render/render.h"
#include "render/screens.h"

#include "platform/sdl_shim.h"
#if QUORIX_SDL_MAJOR == 3
#include <SDL3/SDL_test_font.h>
#endif

namespace {

// A surface for the reference font, in the calls of the SDL the game links.
#if QUORIX_SDL_MAJOR == 3
SDL_Surface* newArgbSurface(int w, int h) { return SDL_CreateSurface(w, h, SDL_PIXELFORMAT_ARGB8888); }
void freeSurface(SDL_Surface* s) { SDL_DestroySurface(s); }
void flush(SDL_Renderer* r) { SDL_FlushRenderer(r); }
#else
SDL_Surface* newArgbSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
}
void freeSurface(SDL_Surface* s) { SDL_FreeSurface(s); }
void flush(SDL_Renderer* r) { SDL_RenderFlush(r); }
#endif

constexpr int kWidth = 950;
constexpr int kHeight = 900;
constexpr int kGlyph = 8;

std::uint32_t argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}
[[maybe_unused]] std::uint32_t argb(Colour c) { return argb(c.r, c.g, c.b); }

const std::uint32_t kBackground = argb(6, 8, 18);

struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The frame read back from the window; a World without stars keeps the background plain.
struct Frame {
    std::vector<std::uint32_t> px;

    std::uint32_t at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }
    int countIn(Box b, std::uint32_t colour) const {
        int n = 0;
        for (int y = b.y; y < b.y + b.h; ++y) {
            for (int x = b.x; x < b.x + b.w; ++x) n += at(x, y) == colour;
        }
        return n;
    }
    int countOutside(Box b, std::uint32_t colour) const {
        return countIn({0, 0, kWidth, kHeight}, colour) - countIn(b, colour);
    }
};

Frame replayThroughSdl(const DrawList& list) {
    Platform platform;
    if (!platform.open("Quorix Release - SDL3", kWidth, kHeight)) return {};
    platform.replay(list);
    Frame f{platform.readPixels()};
    platform.close();
    return f;
}

Frame renderThroughSdl(const World& w) {
    DrawList list;
    renderFrame(list, w, {}, 0, 0, stateRow(w.state).screen);
    return replayThroughSdl(list);
}

Box textBox(int x, int y, const std::string& s) { return {x, y, kGlyph * static_cast<int>(s.size()), kGlyph}; }

TEST(RenderPixels, TitleHeadingInItsColourAtItsPlaceAndNowhereElse) {
    World w;
    w.state = GameState::Title;
    const Frame f = renderThroughSdl(w);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    const std::uint32_t heading = argb(0, 255, 200);
    EXPECT_GT(f.countIn({240, 300, kGlyph, kGlyph}, heading), 0);  // the first letter starts at (240, 300)
    EXPECT_GT(f.countIn(textBox(240, 300, "ZORVAK: MASTER RELEASE"), heading), 100);
    EXPECT_EQ(f.countOutside(textBox(240, 300, "ZORVAK: MASTER RELEASE"), heading), 0);
}

TEST(RenderPixels, StatusPanelScoreLineInWhite) {
    World w;
    w.state = GameState::Title;
    w.score = 42;
    const Frame f = renderThroughSdl(w);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    const std::uint32_t white = argb(255, 255, 255);
    EXPECT_GT(f.countIn({725, 90, kGlyph, kGlyph}, white), 0);                   // "S"
    EXPECT_EQ(f.countIn({725 + 6 * kGlyph, 90, 4 * kGlyph, kGlyph}, white), 0);  // the four spaces
    for (int digit = 0; digit < 6; ++digit) {                                    // "000042" from x = 805
        EXPECT_GT(f.countIn({805 + digit * kGlyph, 90, kGlyph, kGlyph}, white), 0) << "digit " << digit;
    }
    EXPECT_EQ(f.countIn({725 + 16 * kGlyph, 90, kGlyph, kGlyph}, white), 0);  // nothing after the value
    EXPECT_EQ(f.countIn({725, 98, kWidth - 725, 125 - 98}, white), 0);        // clear up to the next line
}

TEST(RenderPixels, ShipBodyAndCockpitInAPlayingFrame) {
    World w;  // ship at (326, 780), 48 x 36
    w.state = GameState::Playing;
    w.player.hasShield = true;
    const Frame f = renderThroughSdl(w);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    const std::uint32_t body = argb(0, 220, 255);
    const std::uint32_t cockpit = argb(220, 240, 255);
    EXPECT_EQ(f.at(326 + 18, 780 + 30), body);  // body spans x + 18 .. x + 30, down to the bottom edge
    EXPECT_EQ(f.at(326 + 29, 780 + 35), body);
    EXPECT_EQ(f.at(326 + 24, 780 + 5), body);  // above the cockpit
    EXPECT_EQ(f.at(326 + 20, 780 + 10), cockpit);
    EXPECT_EQ(f.at(326 + 27, 780 + 21), cockpit);
    EXPECT_EQ(f.at(326 + 24, 780 + 22), body);               // below the cockpit
    EXPECT_EQ(f.at(326 + 2, 780 + 20), argb(70, 130, 180));  // left wing

    // The halo is blended over the background, not painted opaque.
    const std::uint32_t halo = f.at(326 - 4, 780 - 4);
    const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    const int expected[] = {(40 * 140 + 6 * 115) / 255, (190 * 140 + 8 * 115) / 255, (255 * 140 + 18 * 115) / 255};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(channel(halo, 16 - 8 * i), expected[i], 2) << "channel " << i;
}

// The ship at the right wall: its outer drone and a shot cross the divider, a ring
// shot flies past it. Each shows up to the divider's edge and not a pixel beyond.
TEST(RenderPixels, NothingOfTheFieldShowsOnTheDividerOrThePanel) {
    World w;
    w.state = GameState::Playing;
    w.player.x = 632;
    w.player.drones = {{40, 12, 0}};  // at x 696 once shaken
    w.bullets.push_back({693.5f, 300, 4, 14, 0, -600, 1, true, false, 0});
    w.bullets.push_back({748, 400, 8, 8, 90, 90, 1, true, true, 0});
    w.texts.push_back({"+1000", 690, 200, -40, 1, {255, 255, 0}});
    DrawList list;
    renderFrame(list, w, {}, 4, 0, stateRow(w.state).screen);  // shaken towards the panel
    const Frame f = replayThroughSdl(list);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    const struct {
        const char* what;
        std::uint32_t colour;
        Box nearTheDivider;  // where it shows; empty for the ring shot, wholly past
    } cases[] = {
        {"drone", argb(100, 200, 255), {690, 780, 10, 30}},
        {"ship shot", argb(255, 240, 60), {690, 300, 10, 14}},
        {"ring shot", argb(255, 60, 90), {}},
        {"floating text", argb(255, 255, 0), {660, 200, 40, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.countOutside({0, 0, 700, kHeight}, c.colour), 0) << c.what;
        EXPECT_EQ(f.countIn(c.nearTheDivider, c.colour) > 0, c.nearTheDivider.w > 0) << c.what;
    }
    EXPECT_EQ(f.countIn({700, 0, 3, kHeight}, argb(45, 60, 100)), 3 * kHeight) << "the divider is whole";
}

// Fifteen scores, as many as a long file gives: five rows in the heading's
// yellow, then nothing of that colour down to and along the white return line.
TEST(RenderPixels, HighScoresShowFiveRowsClearOfThePrompt) {
    DrawList list;
    list.setColour(6, 8, 18);
    list.clearTarget();
    drawHighScores(list, {888888, 888887, 888886, 888885, 888884, 888883, 888882, 888881, 888880, 888879, 888878,
                          888877, 888876, 888875, 888874});
    const Frame f = replayThroughSdl(list);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    const std::uint32_t yellow = argb(255, 220, 50);
    for (int row = 0; row < 5; ++row) {
        EXPECT_GT(f.countIn(textBox(300, 320 + 40 * row, "888888"), yellow), 100) << "row " << row;
    }
    EXPECT_EQ(f.countIn({0, 480 + kGlyph, kWidth, kHeight - 480 - kGlyph}, yellow), 0);
    EXPECT_GT(f.countIn(textBox(250, 560, "PRESS R TO RETURN"), argb(255, 255, 255)), 100);
}

// The font's own pixels for `s`: SDL's test font drawn white on black on a surface of its
// own. On SDL 3 the game draws with SDL_RenderDebugText, so this holds it to the same glyphs.
std::vector<bool> referenceGlyphs(const std::string& s) {
    const int w = kGlyph * static_cast<int>(s.size());
    std::vector<bool> bits(static_cast<std::size_t>(w) * kGlyph);
    SDL_Surface* surface = newArgbSurface(w, kGlyph);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (r) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
        SDLTest_DrawString(r, 0, 0, s.c_str());
        flush(r);
        for (int y = 0; y < kGlyph; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                     y * surface->pitch);
            for (int x = 0; x < w; ++x) bits[static_cast<std::size_t>(y * w + x)] = (row[x] & 0xFFFFFFu) == 0xFFFFFFu;
        }
        SDLTest_CleanupTextDrawing();  // its glyph cache must not outlive this renderer
        SDL_DestroyRenderer(r);
    }
    if (surface) freeSurface(surface);
    return bits;
}

struct DrawnText {
    int x, y;
    std::string text;
    Colour colour;
};

// Every text of a frame's list with the colour it is drawn in.
std::vector<DrawnText> textsOf(const DrawList& list) {
    std::vector<DrawnText> out;
    Colour current{};
    for (const DrawCmd& c : list.commands()) {
        if (c.op == DrawOp::SetColour) current = c.colour;
        if (c.op == DrawOp::Text) {
            out.push_back(
                {static_cast<int>(c.rect.x), static_cast<int>(c.rect.y), std::string(list.textView(c)), current});
        }
    }
    return out;
}

// A title frame with a panel free of floating texts: every text cell must match the font's
// pixels exactly, glyph bits in the text's colour and the rest background.
TEST(RenderPixels, DebugTextMatchesTheFontsGlyphsPixelForPixel) {
    World w;
    w.state = GameState::Title;
    w.score = 9081726;
    w.player.weaponClass = WeaponClass::Homing;
    DrawList list;
    renderFrame(list, w, {}, 0, 0, stateRow(w.state).screen);
    const std::vector<DrawnText> texts = textsOf(list);
    ASSERT_EQ(texts.size(), 20u);
    // Made before the window's renderer exists, so the two never share the font's glyph cache.
    std::vector<std::vector<bool>> references;
    for (const DrawnText& t : texts) references.push_back(referenceGlyphs(t.text));

    const Frame f = replayThroughSdl(list);
    ASSERT_EQ(f.px.size(), std::size_t{kWidth} * kHeight);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        const int width = kGlyph * static_cast<int>(t.text.size());
        int setBits = 0;
        int mismatches = 0;
        for (int y = 0; y < kGlyph; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool set = references[i][static_cast<std::size_t>(y * width + x)];
                setBits += set;
                mismatches += f.at(t.x + x, t.y + y) != (set ? argb(t.colour) : kBackground);
            }
        }
        EXPECT_GT(setBits, 0) << t.text;
        EXPECT_EQ(mismatches, 0) << t.text << " at (" << t.x << ", " << t.y << ")";
    }
}

}  // namespace
