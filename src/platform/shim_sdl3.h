// SDL 3 side of the shim: the same wrappers as shim_sdl2.h, over SDL 3's calls.
#pragma once

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdl {

inline constexpr const char* kVideoDriverHint = SDL_HINT_VIDEO_DRIVER;  // also read from SDL_VIDEODRIVER
inline constexpr Uint32 kQuitEvent = SDL_EVENT_QUIT;

inline bool initVideo() { return SDL_Init(SDL_INIT_VIDEO); }
// Every pixel of a high-density screen, where the system has them to give. The page sizes
// the browser's canvas in device pixels itself (web/index.html).
inline SDL_Window* createWindow(const char* title, int w, int h) {
#ifdef __EMSCRIPTEN__
    constexpr SDL_WindowFlags kDensity = 0;
#else
    constexpr SDL_WindowFlags kDensity = SDL_WINDOW_HIGH_PIXEL_DENSITY;
#endif
    return SDL_CreateWindow(title, w, h, kDensity);
}
inline SDL_Renderer* createRenderer(SDL_Window* window) { return SDL_CreateRenderer(window, nullptr); }
inline void setVSync(SDL_Renderer* r, bool on) { SDL_SetRenderVSync(r, on ? 1 : 0); }
inline void setLogOutput(SDL_LogOutputFunction f) { SDL_SetLogOutputFunction(f, nullptr); }
inline std::uint64_t ticks() { return SDL_GetTicks(); }
// A surface over caller-owned R, G, B, A bytes, row by row; null on failure.
inline SDL_Surface* rgbaSurface(void* pixels, int w, int h) {
    return SDL_CreateSurfaceFrom(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4);
}
inline void freeSurface(SDL_Surface* s) { SDL_DestroySurface(s); }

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
inline const char* rendererName(SDL_Renderer* r) {
    const char* name = r ? SDL_GetRendererName(r) : nullptr;
    return name ? name : "";
}
// A key going down or up, its scancode in `code`; a key repeat is no change.
inline bool keyChange(const SDL_Event& e, std::size_t& code, bool& down) {
    if (e.type != SDL_EVENT_KEY_DOWN && e.type != SDL_EVENT_KEY_UP) return false;
    if (e.key.repeat) return false;
    code = static_cast<std::size_t>(e.key.scancode);
    down = e.type == SDL_EVENT_KEY_DOWN;
    return true;
}

// Target textures lost, or every texture (a device reset, a Direct3D quirk): each
// texture the game made is made again.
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

// Window size, fullscreen and the scaled picture.
inline bool usableBounds(SDL_Window* w, SDL_Rect& out) {
    const SDL_DisplayID display = SDL_GetDisplayForWindow(w);
    return display != 0 && SDL_GetDisplayUsableBounds(display, &out);
}
inline bool bordersSize(SDL_Window* w, int& top, int& left, int& bottom, int& right) {
    return SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right);
}
inline void setResizable(SDL_Window* w) { SDL_SetWindowResizable(w, true); }
// SDL 3 hands size and place to the window manager and returns; this waits for the answer.
inline void syncWindow(SDL_Window* w) { SDL_SyncWindow(w); }
inline bool isFullscreen(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0; }
// With no mode set, SDL 3's fullscreen is the desktop's own: no mode switch.
inline void setFullscreen(SDL_Window* w, bool on) { SDL_SetWindowFullscreen(w, on); }
// The size of what is drawn on: the target texture when one is set, else the window.
inline bool outputSize(SDL_Renderer* r, int& w, int& h) { return SDL_GetCurrentRenderOutputSize(r, &w, &h); }
inline void setNearestScaling(SDL_Texture* t, bool nearest) {
    SDL_SetTextureScaleMode(t, nearest ? SDL_SCALEMODE_NEAREST : SDL_SCALEMODE_LINEAR);
}
inline void drawTexture(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& dst) {
    const SDL_FRect d{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                      static_cast<float>(dst.h)};
    SDL_RenderTexture(r, t, nullptr, &d);
}

enum class WindowChange { None, FocusLost, Hidden, Shown, Resized };
inline WindowChange windowChange(const SDL_Event& e) {
    switch (e.type) {
        case SDL_EVENT_WINDOW_FOCUS_LOST: return WindowChange::FocusLost;
        case SDL_EVENT_WINDOW_HIDDEN:
        case SDL_EVENT_WINDOW_MINIMIZED: return WindowChange::Hidden;
        // A window asked to repaint is on screen, whichever of these its system sends.
        case SDL_EVENT_WINDOW_SHOWN:
        case SDL_EVENT_WINDOW_RESTORED:
        case SDL_EVENT_WINDOW_MAXIMIZED:
        case SDL_EVENT_WINDOW_EXPOSED: return WindowChange::Shown;
        case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED: return WindowChange::Resized;
        default: return WindowChange::None;
    }
}

using Pad = SDL_Gamepad;
using PadId = SDL_JoystickID;
inline bool initPads() { return SDL_InitSubSystem(SDL_INIT_GAMEPAD); }
// A pad that came (or was there at start), opened; null for any other event.
inline Pad* openAddedPad(const SDL_Event& e) {
    return e.type == SDL_EVENT_GAMEPAD_ADDED ? SDL_OpenGamepad(e.gdevice.which) : nullptr;
}
// A pad's button going down or up, as SDL's own button value.
inline bool padButtonChange(const SDL_Event& e, int& button, bool& down) {
    if (e.type != SDL_EVENT_GAMEPAD_BUTTON_DOWN && e.type != SDL_EVENT_GAMEPAD_BUTTON_UP) return false;
    button = e.gbutton.button;
    down = e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN;
    return true;
}
// A pad's trigger moving: which one, and where to.
inline bool padTriggerChange(const SDL_Event& e, bool& left, std::int16_t& value) {
    if (e.type != SDL_EVENT_GAMEPAD_AXIS_MOTION) return false;
    if (e.gaxis.axis != SDL_GAMEPAD_AXIS_LEFT_TRIGGER && e.gaxis.axis != SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) return false;
    left = e.gaxis.axis == SDL_GAMEPAD_AXIS_LEFT_TRIGGER;
    value = e.gaxis.value;
    return true;
}
inline bool removedPad(const SDL_Event& e, PadId& id) {
    if (e.type != SDL_EVENT_GAMEPAD_REMOVED) return false;
    id = e.gdevice.which;
    return true;
}
inline PadId padId(Pad* p) { return SDL_GetGamepadID(p); }
inline void closePad(Pad* p) { SDL_CloseGamepad(p); }
// Reads every pad now, queuing events for what changed.
inline void updatePads() { SDL_UpdateGamepads(); }
// In the order of PadButton.
inline constexpr SDL_GamepadButton kPadButtons[] = {
    SDL_GAMEPAD_BUTTON_SOUTH,         SDL_GAMEPAD_BUTTON_EAST,           SDL_GAMEPAD_BUTTON_WEST,
    SDL_GAMEPAD_BUTTON_NORTH,         SDL_GAMEPAD_BUTTON_BACK,           SDL_GAMEPAD_BUTTON_START,
    SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, SDL_GAMEPAD_BUTTON_DPAD_UP,
    SDL_GAMEPAD_BUTTON_DPAD_DOWN,     SDL_GAMEPAD_BUTTON_DPAD_LEFT,      SDL_GAMEPAD_BUTTON_DPAD_RIGHT,
};
inline bool padButton(Pad* p, SDL_GamepadButton b) { return SDL_GetGamepadButton(p, b); }
inline std::int16_t padLeftX(Pad* p) { return SDL_GetGamepadAxis(p, SDL_GAMEPAD_AXIS_LEFTX); }
inline std::int16_t padLeftTrigger(Pad* p) { return SDL_GetGamepadAxis(p, SDL_GAMEPAD_AXIS_LEFT_TRIGGER); }
inline std::int16_t padRightTrigger(Pad* p) { return SDL_GetGamepadAxis(p, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER); }

}  // namespace sdl
