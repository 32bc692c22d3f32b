// SDL 2 side of the shim: the same wrappers as shim_sdl3.h, over SDL 2's calls.
#pragma once

#include <SDL.h>
#include <SDL_test_font.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sdl {

inline constexpr const char* kVideoDriverHint = SDL_HINT_VIDEODRIVER;
inline constexpr Uint32 kQuitEvent = SDL_QUIT;

inline bool initVideo() { return SDL_Init(SDL_INIT_VIDEO) == 0; }
inline SDL_Window* createWindow(const char* title, int w, int h) {
    // Every pixel of a high-density screen, where the system has them to give.
    return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
}
inline SDL_Renderer* createRenderer(SDL_Window* window) { return SDL_CreateRenderer(window, -1, 0); }
inline void setVSync(SDL_Renderer* r, bool on) { SDL_RenderSetVSync(r, on ? 1 : 0); }
inline void setLogOutput(SDL_LogOutputFunction f) { SDL_LogSetOutputFunction(f, nullptr); }
inline std::uint64_t ticks() { return SDL_GetTicks64(); }
// A surface over caller-owned R, G, B, A bytes, row by row; null on failure.
inline SDL_Surface* rgbaSurface(void* pixels, int w, int h) {
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
}
inline void freeSurface(SDL_Surface* s) { SDL_FreeSurface(s); }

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
inline const char* rendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || !info.name) return "";
    return info.name;
}
// A key going down or up, its scancode in `code`; a key repeat is no change.
inline bool keyChange(const SDL_Event& e, std::size_t& code, bool& down) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    if (e.key.repeat != 0) return false;
    code = static_cast<std::size_t>(e.key.keysym.scancode);
    down = e.type == SDL_KEYDOWN;
    return true;
}

// Target textures lost, or every texture (a device reset, a Direct3D quirk): each
// texture the game made is made again.
inline bool texturesLost(Uint32 type) { return type == SDL_RENDER_TARGETS_RESET || type == SDL_RENDER_DEVICE_RESET; }

// The render target as 0xAARRGGBB, row by row; false on failure.
inline bool readArgb(SDL_Renderer* r, std::vector<std::uint32_t>& out) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0) return false;
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) == 0;
}

// Window size, fullscreen and the scaled picture.
inline bool usableBounds(SDL_Window* w, SDL_Rect& out) {
    const int display = SDL_GetWindowDisplayIndex(w);
    return display >= 0 && SDL_GetDisplayUsableBounds(display, &out) == 0;
}
inline bool bordersSize(SDL_Window* w, int& top, int& left, int& bottom, int& right) {
    return SDL_GetWindowBordersSize(w, &top, &left, &bottom, &right) == 0;
}
inline void setResizable(SDL_Window* w) { SDL_SetWindowResizable(w, SDL_TRUE); }
inline void syncWindow(SDL_Window*) {}  // SDL 2 applies a size or place before it returns
inline bool isFullscreen(SDL_Window* w) { return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0; }
// Desktop fullscreen: the screen's own mode, no mode switch.
inline void setFullscreen(SDL_Window* w, bool on) {
    SDL_SetWindowFullscreen(w, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
// The size of what is drawn on: the target texture when one is set, else the window.
inline bool outputSize(SDL_Renderer* r, int& w, int& h) { return SDL_GetRendererOutputSize(r, &w, &h) == 0; }
inline void setNearestScaling(SDL_Texture* t, bool nearest) {
    SDL_SetTextureScaleMode(t, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}
inline void drawTexture(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& dst) { SDL_RenderCopy(r, t, nullptr, &dst); }

enum class WindowChange { None, FocusLost, Hidden, Shown, Resized };
inline WindowChange windowChange(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return WindowChange::None;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: return WindowChange::FocusLost;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED: return WindowChange::Hidden;
        // A window asked to repaint is on screen, whichever of these its system sends.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED: return WindowChange::Shown;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowChange::Resized;
        default: return WindowChange::None;
    }
}

// Gamepads: SDL 2 calls them game controllers.
using Pad = SDL_GameController;
using PadId = SDL_JoystickID;
inline bool initPads() { return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
// A pad that came (or was there at start), opened; null for any other event.
inline Pad* openAddedPad(const SDL_Event& e) {
    return e.type == SDL_CONTROLLERDEVICEADDED ? SDL_GameControllerOpen(e.cdevice.which) : nullptr;
}
// A pad's button going down or up, as SDL's own button value.
inline bool padButtonChange(const SDL_Event& e, int& button, bool& down) {
    if (e.type != SDL_CONTROLLERBUTTONDOWN && e.type != SDL_CONTROLLERBUTTONUP) return false;
    button = e.cbutton.button;
    down = e.type == SDL_CONTROLLERBUTTONDOWN;
    return true;
}
// A pad's trigger moving: which one, and where to.
inline bool padTriggerChange(const SDL_Event& e, bool& left, std::int16_t& value) {
    if (e.type != SDL_CONTROLLERAXISMOTION) return false;
    if (e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return false;
    left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    value = e.caxis.value;
    return true;
}
inline bool removedPad(const SDL_Event& e, PadId& id) {
    if (e.type != SDL_CONTROLLERDEVICEREMOVED) return false;
    id = e.cdevice.which;  // an instance id here, a device index when added
    return true;
}
inline PadId padId(Pad* p) { return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)); }
inline void closePad(Pad* p) { SDL_GameControllerClose(p); }
// Reads every pad now, queuing events for what changed.
inline void updatePads() { SDL_GameControllerUpdate(); }
// In the order of PadButton.
inline constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
inline bool padButton(Pad* p, SDL_GameControllerButton b) { return SDL_GameControllerGetButton(p, b) != 0; }
inline std::int16_t padLeftX(Pad* p) { return SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_LEFTX); }
inline std::int16_t padLeftTrigger(Pad* p) { return SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERLEFT); }
inline std::int16_t padRightTrigger(Pad* p) { return SDL_GameControllerGetAxis(p, SDL_CONTROLLER_AXIS_TRIGGERRIGHT); }

}  // namespace sdl
