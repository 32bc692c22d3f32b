#include "app/frame.h"

#include <algorithm>

#include "app/states.h"
#include "sim/effects.h"
#include "sim/flow.h"
#include "sim/stars.h"

namespace {

// Elapsed seconds since the previous frame start, capped so a stall is one short step.
float measureDt(const FrameClock& clock, std::uint64_t ticks) {
    const std::uint64_t elapsed = ticks - clock.lastTicks;
    return std::min(static_cast<float>(elapsed) / 1000.0f, kMaxFrameDt);
}

// While a hit-stop runs it counts down in real time and the frame's play stands still.
float applyHitStop(World& w, float dt) {
    if (w.hitStopTimer > 0) {
        w.hitStopTimer -= dt;
        return 0;
    }
    return dt;
}

// A fresh offset every shaking frame, horizontal first: whole numbers -6..5.
Shake drawShake(World& w) {
    if (!(w.shakeTimer > 0)) return {};
    const float x = static_cast<float>(w.rng.next() % 12 - 6);
    const float y = static_cast<float>(w.rng.next() % 12 - 6);
    return {x, y};
}

}  // namespace

bool runFrame(World& w, FrameClock& clock, std::uint64_t ticks, const Input& in, Shake& shake) {
    w.cues.clear();
    w.outcome = {};
    const float dt = applyHitStop(w, measureDt(clock, ticks));
    const bool running = !wantsToQuit(in);
    scrollStars(w, dt);
    tickTimers(w, dt);
    runStateHandler(w, in, dt);
    applyOutcome(w);
    w.flamePhase += dt * 20;
    shake = drawShake(w);
    clock.lastTicks = ticks;
    return running;
}
