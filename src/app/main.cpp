// Entry point: bring up the media layer, then run frames until the player quits.
#include <cstdlib>
#include <ctime>

#include "app/frame.h"
#include "core/geometry.h"
#include "core/world.h"
#include "platform/platform.h"
#include "render/render.h"
#include "sim/flow.h"

int main() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Platform platform;
    if (!platform.open("Quorix Release - SDL3", static_cast<int>(kWindowWidth), static_cast<int>(kWindowHeight))) {
        return 1;
    }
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
        renderFrame(frame, world, shake.x, shake.y);
        platform.present(frame);
    }
    platform.close();
    return 0;
}
