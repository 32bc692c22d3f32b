// Entry point: bring up the media layer, then run passes of the loop until the player
// quits. One pass is the same on the desktop and in the browser; the desktop calls it
// in a loop of its own, the browser once per frame it shows (a page whose main never
// returns is frozen).
#include <cstdio>
#include <ctime>
#include <string>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/loop.h"
#include "app/states.h"
#include "core/geometry.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/start_failure.h"
#include "render/pause_overlay.h"
#include "render/render.h"
#include "sim/flow.h"
#include "store/saver.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>

// The browser's half, in web/library.js.
extern "C" {
void quorix_web_toggle_fullscreen();
void quorix_web_pass_begin();
void quorix_web_pass_done(int drew, int inPlay, int screen);
void quorix_web_save_storage();
}
#endif

namespace {

struct Game {
    Platform platform;
    Audio audio;
    World world;
    LoopState loop;
    FrameClock clock;
    Input input;
    Shake shake;
    DrawList frame;
};

bool start(Game& g) {
    if (!g.platform.open("Quorix Release - SDL3", static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight))) {
        return false;
    }
    g.audio.open();  // silent without a device; never a reason to stop
#ifndef __EMSCRIPTEN__
    g.platform.fitToScreen();  // in the browser the page fits the canvas to the tab
#endif
    g.platform.openGamepads();
    g.world = makeWorld(static_cast<unsigned>(std::time(nullptr)));
    g.clock = FrameClock{g.platform.ticks()};
    return true;
}

void toggleFullscreen(Game& g);

// One pass of the loop; its `running` is false once the program should end. With
// mayWait, a pass that would change nothing first sleeps until something happens (the
// desktop); the browser calls again at its next frame anyway, and not while the tab is
// hidden.
LoopPass runPass(Game& g, bool mayWait) {
    LoopState& loop = g.loop;
    // Hidden, or paused with its picture up: sleep until something happens
    // (a pad's Start can end a pause, but nobody plays a hidden window).
    if (mayWait && waitsForEvents(loop)) g.platform.waitForEvents(!loop.hidden);
    const std::uint64_t ticks = g.platform.ticks();
    g.input.advance();
    g.platform.pollInput(g.input, loop.events);
#ifdef __EMSCRIPTEN__
    // A page cannot close its tab: Escape leaves the browser's fullscreen and does
    // nothing in the game, and leaving the page is the browser's to do.
    g.input.set(Key::Escape, false);
    g.input.quitRequested = false;
#endif
    const LoopPass pass = stepLoop(loop, g.world, g.clock, ticks, g.input, g.shake);
    if (pass.toggleFullscreen) toggleFullscreen(g);
    // loop.paused is the one place that says the game is paused; a game nobody
    // plays is silent, and only a frame that ran has cues to sound.
    if (g.input.pressed(Key::M)) g.audio.toggleMute();
    g.audio.setSilenced(loop.paused || loop.hidden);
    if (pass.ranFrame) g.audio.play(g.world.cues, stateRow(g.world.state).tune);
    // The save finishes behind the frames; the table on screen is the merged one at once.
    // The browser's build saves inline, then writes the folder back to IndexedDB.
    if (pass.ranFrame && g.world.outcome.finishedScore) {
        gameSaver().save(*g.world.outcome.finishedScore);
#ifdef __EMSCRIPTEN__
        quorix_web_save_storage();
#endif
    }
    if (pass.draw) {
        renderFrame(g.frame, g.world, g.shake.x, g.shake.y, stateRow(g.world.state).screen);
        if (loop.paused) drawPauseOverlay(g.frame);
        g.platform.present(g.frame);
    }
    return pass;
}

#ifdef __EMSCRIPTEN__

void toggleFullscreen(Game&) { quorix_web_toggle_fullscreen(); }

void webPass(void* arg) {
    auto& game = *static_cast<Game*>(arg);
    quorix_web_pass_begin();
    // SDL hands vsync to the browser's frame callback only once that loop runs. Asked at
    // start-up, it took to waiting out a vsync of its own in every present, busily, and
    // keeps that until vsync is switched off; on again, it is the browser's.
    static bool vsyncIsTheBrowsers = false;
    if (!vsyncIsTheBrowsers) {
        game.platform.setVSync(false);
        game.platform.setVSync(true);
        vsyncIsTheBrowsers = true;
    }
    const LoopPass pass = runPass(game, false);
    const World& w = game.world;
    quorix_web_pass_done(pass.draw, pass.ranFrame && (w.state == GameState::Playing || w.state == GameState::BossFight),
                         static_cast<int>(w.state));
}

}  // namespace

int main() {
    // This emscripten starts its processes with a umask of 0777, which would make every
    // file the store creates unreadable; a desktop's usual mask gives the desktop's modes.
    ::umask(022);
    auto* game = new Game;  // lives as long as the page
    if (!start(*game)) return 1;
    // The browser's frame callback runs the passes; main unwinds here and never returns.
    emscripten_set_main_loop_arg(webPass, game, 0, true);
    return 0;
}

#else

void toggleFullscreen(Game& g) { g.platform.toggleFullscreen(); }

void finish(Game& g) {
    g.audio.close();
    g.platform.close();
    gameSaver().finish();  // the window is gone; a save still running is not lost
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine args;
    if (std::string error; !parseCommandLine(argc, argv, args, error)) {
        reportStartFailure(kUsage);
        return 2;
    }
    if (std::string error; args.home && !enterHomeFolder(error)) {
        reportStartFailure(error);
        return 1;
    }
    Game game;
    if (!start(game)) return 1;
    while (runPass(game, true).running) {
    }
    finish(game);
    return 0;
}

#endif
