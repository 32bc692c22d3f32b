// A renderer reset through the real SDL: after SDL reports one, no texture made
// before it is drawn with again. This program stands between the game and SDL's
// texture calls (its own definitions come first; each passes the call on to SDL)
// to know every texture the game, and SDL 2's test font for it, made and let go.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_shim.h"

namespace {

// Each live texture by the order it was made in: a new texture may get the
// address of one let go just before, but never its number.
std::map<SDL_Texture*, int>& liveTextures() {
    static std::map<SDL_Texture*, int> live;
    return live;
}

std::set<int> liveNumbers() {
    std::set<int> out;
    for (const auto& [texture, number] : liveTextures()) out.insert(number);
    return out;
}

template <typename F>
F real(F, const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

SDL_Texture* made(SDL_Texture* t) {
    static int made = 0;
    if (t) liveTextures()[t] = ++made;
    return t;
}

}  // namespace

extern "C" {
#if QUORIX_SDL_MAJOR == 3
SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, SDL_PixelFormat format, SDL_TextureAccess access, int w, int h) {
#else
SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
#endif
    static const auto next = real(&SDL_CreateTexture, "SDL_CreateTexture");
    return made(next(r, format, access, w, h));
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    static const auto next = real(&SDL_CreateTextureFromSurface, "SDL_CreateTextureFromSurface");
    return made(next(r, s));
}

void SDL_DestroyTexture(SDL_Texture* t) {
    static const auto next = real(&SDL_DestroyTexture, "SDL_DestroyTexture");
    liveTextures().erase(t);
    next(t);
}
}

namespace {

constexpr int kWidth = 950;
constexpr int kHeight = 900;

#if QUORIX_SDL_MAJOR == 3
constexpr Uint32 kTargetsReset = SDL_EVENT_RENDER_TARGETS_RESET;
constexpr Uint32 kDeviceReset = SDL_EVENT_RENDER_DEVICE_RESET;
#else
constexpr Uint32 kTargetsReset = SDL_RENDER_TARGETS_RESET;
constexpr Uint32 kDeviceReset = SDL_RENDER_DEVICE_RESET;
#endif

// A frame with fills and text, so the atlas, the kept strings and the font all serve it.
DrawList frame() {
    DrawList list;
    list.setColour(6, 8, 18);
    list.clearTarget();
    list.setColour(45, 60, 100);
    list.fillRect(700, 0, 3, 900);
    list.setColour(255, 255, 255);
    list.text(725, 90, "SCORE:    248600");
    list.setColour(0, 255, 200);
    list.text(240, 300, "ZORVAK: MASTER RELEASE");
    return list;
}

// The dummy driver's screen is smaller than the game, so the fitted window shows a
// letterboxed picture: every texture the game makes is in use.
TEST(RendererReset, EveryTextureIsMadeAgainAndThePictureStaysTheSame) {
    Platform platform;
    ASSERT_TRUE(platform.open("Quorix Release - SDL3", kWidth, kHeight));
    platform.fitToScreen();
    const DrawList list = frame();
    platform.present(list);
    const std::vector<std::uint32_t> picture = platform.readPixels();
    ASSERT_FALSE(picture.empty());
    if (picture.size() == std::size_t{kWidth} * kHeight) GTEST_SKIP() << "the screen holds the window at 1x";
    for (const Uint32 reset : {kTargetsReset, kDeviceReset, kTargetsReset}) {
        const std::string what = reset == kDeviceReset ? "device reset" : "targets reset";
        const std::set<int> before = liveNumbers();
        ASSERT_GE(before.size(), 3u) << "atlas, kept strings and picture at least";
        SDL_Event e{};
        e.type = reset;
        ASSERT_TRUE(SDL_PushEvent(&e) > 0) << SDL_GetError();
        Input in;
        platform.pollInput(in);
        platform.present(list);
        const std::set<int> after = liveNumbers();
        std::vector<int> kept;
        std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(kept));
        EXPECT_TRUE(kept.empty()) << what << ": " << kept.size() << " of the " << before.size()
                                  << " textures made before it are still in use";
        EXPECT_GE(after.size(), 3u) << what << ": the atlas, the kept strings and the picture made again";
        EXPECT_EQ(platform.readPixels(), picture) << what;
    }
}

}  // namespace
