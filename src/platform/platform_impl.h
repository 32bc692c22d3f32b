// What the media layer's files share: the handles Platform owns.
#pragma once

#include <vector>

#include "core/input.h"
#include "core/window_events.h"
#include "platform/platform.h"
#include "platform/sdl_shim.h"

struct Platform::Impl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    // window.cpp: the picture keeps its logical size in a window of any size.
    int logicalW = 0;
    int logicalH = 0;
    SDL_Texture* picture = nullptr;  // made the first time the window is not 1x
    void fitToScreen();
    bool beginScaledPicture();  // false at 1x: the list is drawn straight to the window
    void endScaledPicture();
    void releasePicture();
    static void noteWindowEvent(const SDL_Event& e, WindowEvents& ev);

    // gamepad.cpp: every pad plugged in, read into the key snapshot each frame.
    std::vector<sdl::Pad*> pads;
    void notePadEvent(const SDL_Event& e);
    void applyPads(Input& in) const;
    void closePads();
};
