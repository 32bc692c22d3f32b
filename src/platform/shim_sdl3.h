// SDL 3 side of the shim: the same wrappers as shim_sdl2.h, over SDL 3's calls.
#pragma once

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdl {

inline constexpr const char* kVideoDriverHint = SDL_HINT_VIDEO_DRIVER;  // also read from SDL_VIDEODRIVER
inline constexpr Uint32 kQuitEvent = SDL_EVENT_QUIT;

inline bool initVideo() { return SDL_Init(SDL_INIT_VIDEO); }
inline SDL_Window* createWindow(const char* title, int w, int h) { return SDL_CreateWindow(title, w, h, 0); }
inline SDL_Renderer* createRenderer(SDL_Window* window) { return SDL_CreateRenderer(window, nullptr); }
inline void requestVSync(SDL_Renderer* r) { SDL_SetRenderVSync(r, 1); }
inline void setVSync(SDL_Renderer* r, bool on) { SDL_SetRenderVSync(r, on ? 1 : 0); }
inline void setLogOutput(SDL_LogOutputFunction f) { SDL_SetLogOutputFunction(f, nullptr); }
inline std::uint64_t ticks() { return SDL_GetTicks(); }

inline void fillRect(SDL_Renderer* r, const SDL_FRect& rect) { SDL_RenderFillRect(r, &rect); }
inline void debugText(SDL_Renderer* r, int x, int y, const char* s) {
    SDL_RenderDebugText(r, static_cast<float>(x), static_cast<float>(y), s);
}
inline void releaseDebugText() {}  // the renderer owns its debug-text glyphs

// What the batched replay needs: runs of rectangles, textured and coloured
// triangles, a glyph atlas drawn into a target texture.
inline void fillRects(SDL_Renderer* r, const SDL_FRect* rects, int n) { SDL_RenderFillRects(r, rects, n); }
using VertexColour = SDL_FColor;
// The same float SDL makes of a byte colour, so a vertex matches a draw colour exactly.
inline VertexColour vertexColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}
inline bool setTarget(SDL_Renderer* r, SDL_Texture* t) { return SDL_SetRenderTarget(r, t); }
inline void nearestSampling(SDL_Texture* t) { SDL_SetTextureScaleMode(t, SDL_SCALEMODE_NEAREST); }
inline const char* rendererName(SDL_Renderer* r) {
    const char* name = r ? SDL_GetRendererName(r) : nullptr;
    return name ? name : "";
}
// Target textures lost (device reset, a Direct3D quirk): the atlas must be drawn again.
inline bool texturesLost(Uint32 type) {
    return type == SDL_EVENT_RENDER_TARGETS_RESET || type == SDL_EVENT_RENDER_DEVICE_RESET;
}

// The render target as 0xAARRGGBB, row by row; false on failure.
inline bool readArgb(SDL_Renderer* r, std::vector<std::uint32_t>& out) {
    SDL_Surface* shot = SDL_RenderReadPixels(r, nullptr);
    if (!shot) return false;
    SDL_Surface* argb = SDL_ConvertSurface(shot, SDL_PIXELFORMAT_ARGB8888);
    SDL_DestroySurface(shot);
    if (!argb) return false;
    out.assign(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h), 0);
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        std::copy(row, row + argb->w, out.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_DestroySurface(argb);
    return true;
}

}  // namespace sdl
