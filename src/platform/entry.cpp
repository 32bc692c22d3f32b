// main, for every build: it runs the program's passes through SDL 3's main callbacks
// (the desktop's loop, or the browser's frame callback) or, on SDL 2, a loop of its own.
#include "platform/entry.h"

#include "platform/platform.h"
#include "platform/sdl_shim.h"
#include "platform/web_page.h"

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>
#endif

#if QUORIX_SDL_MAJOR == 3
// Our own main enters SDL's loop, so the process ends with the program's own status.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL_main.h>
#endif

namespace {

#ifdef __EMSCRIPTEN__
// One pass per frame the browser shows, timed by the page's hooks.
PassReport pass(Game& game) {
    quorix_web_pass_begin();
    // SDL hands vsync to the browser's frame callback only once that loop runs. Asked at
    // start-up, it took to waiting out a vsync of its own in every present, busily, and
    // keeps that until vsync is switched off; on again, it is the browser's.
    static bool vsyncIsTheBrowsers = false;
    if (!vsyncIsTheBrowsers) {
        Platform& platform = gamePlatform(game);
        platform.setVSync(false);
        platform.setVSync(true);
        vsyncIsTheBrowsers = true;
    }
    const PassReport report = runPass(game);
    quorix_web_pass_done(report.drew, report.inPlay, report.screen);
    return report;
}
#else
PassReport pass(Game& game) { return runPass(game); }
#endif

#if QUORIX_SDL_MAJOR == 3
int exitStatus = 0;  // set by a failed start or by the finish

SDL_AppResult appInit(void** state, int argc, char** argv) {
    Game* game = startGame(argc, argv, exitStatus);
    *state = game;
    return game ? SDL_APP_CONTINUE : SDL_APP_FAILURE;
}

SDL_AppResult appIterate(void* state) {
    return pass(*static_cast<Game*>(state)).running ? SDL_APP_CONTINUE : SDL_APP_SUCCESS;
}

// SDL takes each event out of its queue to hand it over here; the next pass reads it
// first, as if it were still queued. A phone's life-cycle events come straight from
// the system, outside the queue and its thread; the game reads none of them.
SDL_AppResult appEvent(void* state, SDL_Event* event) {
    const bool lifeCycle = event->type >= SDL_EVENT_TERMINATING && event->type <= SDL_EVENT_DID_ENTER_FOREGROUND;
    if (!lifeCycle) gamePlatform(*static_cast<Game*>(state)).takeEvent(*event);
    return SDL_APP_CONTINUE;
}

void appQuit(void* state, SDL_AppResult) {
    if (state) exitStatus = finishGame(static_cast<Game*>(state));
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // This emscripten starts its processes with a umask of 0777, which would make every
    // file the store creates unreadable; a desktop's usual mask gives the desktop's modes.
    ::umask(022);
#endif
#if QUORIX_SDL_MAJOR == 3
    // In the browser this returns once the frame callback is set, and the page lives on.
    SDL_EnterAppMainCallbacks(argc, argv, appInit, appIterate, appEvent, appQuit);
    return exitStatus;
#else
    int status = 0;
    Game* game = startGame(argc, argv, status);
    if (!game) return status;
    while (pass(*game).running) {
    }
    return finishGame(game);
#endif
}
