// What the media layer's files share: the handles Platform owns.
#pragma once

#include "platform/platform.h"
#include "platform/sdl_shim.h"

struct Platform::Impl {
    bool initialised = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};
