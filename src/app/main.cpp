// Entry point: bring up the media layer, then run frames until the player quits.
#include <cstdlib>
#include <ctime>

#include "app/frame.h"
#include "app/soundtrack.h"
#include "core/geometry.h"
#include "core/world.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "render/render.h"
#include "sim/flow.h"

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Platform platform;
    if (!platform.open("Quorix Release - SDL3", static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight))) {
        return 1;
    }
    Audio audio;
    audio.open();  // silent without a device; never a reason to stop
    World world = makeWorld();
    FrameClock clock{platform.ticks()};
    Input input;
    Shake shake;
    DrawList frame;
    bool running = true;
    while (running) {
        const std::uint64_t ticks = platform.ticks();
        input.advance();
        platform.pollInput(input);
        running = runFrame(world, clock, ticks, input, shake);
        if (input.pressed(Key::M)) audio.toggleMute();
        audio.play(world.cues, tuneFor(world.state));
        renderFrame(frame, world, shake.x, shake.y);
        platform.present(frame);
    }
    audio.close();
    platform.close();
    return 0;
}
