// Entry point: bring up the media layer, then run frames until the player quits.
#include <ctime>

#include "app/loop.h"
#include "app/states.h"
#include "core/geometry.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "render/pause_overlay.h"
#include "render/render.h"
#include "sim/flow.h"
#include "store/saver.h"

int main() {
    Platform platform;
    if (!platform.open("Quorix Release - SDL3", static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight))) {
        return 1;
    }
    Audio audio;
    audio.open();  // silent without a device; never a reason to stop
    platform.fitToScreen();
    platform.openGamepads();
    World world = makeWorld(static_cast<unsigned>(std::time(nullptr)));
    LoopState loop;
    FrameClock clock{platform.ticks()};
    Input input;
    Shake shake;
    DrawList frame;
    bool running = true;
    while (running) {
        // Hidden, or paused with its picture up: sleep until something happens
        // (a pad's Start can end a pause, but nobody plays a hidden window).
        if (waitsForEvents(loop)) platform.waitForEvents(!loop.hidden);
        const std::uint64_t ticks = platform.ticks();
        input.advance();
        platform.pollInput(input, loop.events);
        const LoopPass pass = stepLoop(loop, world, clock, ticks, input, shake);
        running = pass.running;
        if (pass.toggleFullscreen) platform.toggleFullscreen();
        // loop.paused is the one place that says the game is paused; a game nobody
        // plays is silent, and only a frame that ran has cues to sound.
        if (input.pressed(Key::M)) audio.toggleMute();
        audio.setSilenced(loop.paused || loop.hidden);
        if (pass.ranFrame) audio.play(world.cues, stateRow(world.state).tune);
        // The save finishes behind the frames; the table on screen is the merged one at once.
        if (pass.ranFrame && world.outcome.finishedScore) gameSaver().save(*world.outcome.finishedScore);
        if (pass.draw) {
            renderFrame(frame, world, shake.x, shake.y, stateRow(world.state).screen);
            if (loop.paused) drawPauseOverlay(frame);
            platform.present(frame);
        }
    }
    audio.close();
    platform.close();
    gameSaver().finish();  // the window is gone; a save still running is not lost
    return 0;
}
