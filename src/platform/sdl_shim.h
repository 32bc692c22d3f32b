// The few SDL calls whose names, arguments or results differ between SDL 2 and SDL 3,
// as small inline wrappers in namespace sdl. The build says which major version it
// links (QUORIX_SDL_MAJOR); everything else in the media layer is written once.
#pragma once

#if QUORIX_SDL_MAJOR == 3
#include "platform/shim_sdl3.h"
#elif QUORIX_SDL_MAJOR == 2
#include "platform/shim_sdl2.h"
#else
#error "QUORIX_SDL_MAJOR must be 2 or 3"
#endif
