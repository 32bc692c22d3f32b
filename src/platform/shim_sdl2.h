// SDL 2 side of the shim: the same wrappers as shim_sdl3.h, over SDL 2's calls.
#pragma once

#include <SDL.h>
#include <SDL_test_font.h>

#include <cstdint>
#include <vector>

namespace sdl {

inline constexpr const char* kVideoDriverHint = SDL_HINT_VIDEODRIVER;
inline constexpr Uint32 kQuitEvent = SDL_QUIT;

inline bool initVideo() { return SDL_Init(SDL_INIT_VIDEO) == 0; }
inline SDL_Window* createWindow(const char* title, int w, int h) {
    return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
}
inline SDL_Renderer* createRenderer(SDL_Window* window) { return SDL_CreateRenderer(window, -1, 0); }
inline void requestVSync(SDL_Renderer* r) { SDL_RenderSetVSync(r, 1); }
inline void setLogOutput(SDL_LogOutputFunction f) { SDL_LogSetOutputFunction(f, nullptr); }
inline std::uint64_t ticks() { return SDL_GetTicks64(); }

inline void fillRect(SDL_Renderer* r, const SDL_FRect& rect) { SDL_RenderFillRectF(r, &rect); }
// SDL 2 has no debug text of its own; its test library draws the same 8 x 8 font.
inline void debugText(SDL_Renderer* r, int x, int y, const char* s) { SDLTest_DrawString(r, x, y, s); }
// The test font caches one glyph texture per renderer; it must go before the renderer does.
inline void releaseDebugText() { SDLTest_CleanupTextDrawing(); }

inline const char* rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    return info.name;
}

// The render target as 0xAARRGGBB, row by row; false on failure.
inline bool readArgb(SDL_Renderer* r, std::vector<std::uint32_t>& out) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

}  // namespace sdl
