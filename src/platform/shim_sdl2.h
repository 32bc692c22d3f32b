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
inline void setVSync(SDL_Renderer* r, bool on) { SDL_RenderSetVSync(r, on ? 1 : 0); }
inline void setLogOutput(SDL_LogOutputFunction f) { SDL_LogSetOutputFunction(f, nullptr); }
inline std::uint64_t ticks() { return SDL_GetTicks64(); }

inline void fillRect(SDL_Renderer* r, const SDL_FRect& rect) { SDL_RenderFillRectF(r, &rect); }
// SDL 2 has no debug text of its own; its test library draws the same 8 x 8 font.
inline void debugText(SDL_Renderer* r, int x, int y, const char* s) { SDLTest_DrawString(r, x, y, s); }
// The test font caches one glyph texture per renderer; it must go before the renderer does.
inline void releaseDebugText() { SDLTest_CleanupTextDrawing(); }

// What the batched replay needs: runs of rectangles, textured and coloured
// triangles, a glyph atlas drawn into a target texture.
inline void fillRects(SDL_Renderer* r, const SDL_FRect* rects, int n) { SDL_RenderFillRectsF(r, rects, n); }
using VertexColour = SDL_Color;
inline VertexColour vertexColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {r, g, b, a};
}
inline bool setTarget(SDL_Renderer* r, SDL_Texture* t) { return SDL_SetRenderTarget(r, t) == 0; }
inline void nearestSampling(SDL_Texture* t) { SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest); }
inline const char* rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    return info.name;
}
// Target textures lost (device reset, a Direct3D quirk): the atlas must be drawn again.
inline bool texturesLost(Uint32 type) { return type == SDL_RENDER_TARGETS_RESET || type == SDL_RENDER_DEVICE_RESET; }

// The render target as 0xAARRGGBB, row by row; false on failure.
inline bool readArgb(SDL_Renderer* r, std::vector<std::uint32_t>& out) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

}  // namespace sdl
